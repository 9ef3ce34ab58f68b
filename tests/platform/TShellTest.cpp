// Opening a web address goes to the desktop as it is, untouched by any shell.
#include <gtest/gtest.h>

#include "platform/TShell.h"
#include "tests/support/TestApp.h"

namespace {

TEST(Shell, HandsTheAddressToTheDesktopUnchanged) {
  TTestApp test;
  const std::string odd = "https://example.org/a b;$(touch x)&c=`id`";
  ShellOpenUrl("https://example.org/");
  ShellOpenUrl(odd);
  EXPECT_EQ(test.Host.OpenedUrls, (std::vector<std::string>{"https://example.org/", odd}));
}

}  // namespace
