// The real desktop's host: work that waits for the first frame.
#include "platform/qt/TQtHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/TApplication.h"
#include "platform/TForm.h"

namespace {

int Argc = 1;
char Name[] = "TQtHostTest";
char* Argv[] = {Name, nullptr};

TEST(TQtHostFirstFrame, WorkWaitsForTheFirstPaintAndIsDroppedWithItsContext) {
  TQtHost host{Argc, Argv};
  TApplication application{host};
  std::vector<std::string> ran;
  QObject context;
  host.AfterFirstFrame(context, [&] { ran.push_back("waited"); });
  auto gone = std::make_unique<QObject>();
  host.AfterFirstFrame(*gone, [&] { ran.push_back("dropped"); });
  gone.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran.empty()) << "no window has painted yet";

  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetClientSize(40, 30);
  form->Show();
  for (int turn = 0; turn < 1000 && ran.empty(); ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(ran, std::vector<std::string>{"waited"});

  host.AfterFirstFrame(context, [&] { ran.push_back("after"); });
  EXPECT_EQ(ran, (std::vector<std::string>{"waited", "after"})) << "once the first frame is out, at once";
}

}  // namespace
