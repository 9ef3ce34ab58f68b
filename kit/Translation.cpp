#include "kit/Translation.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/TPlatformError.h"

namespace {

constexpr const char* Domain = "blinkshot";
// Set by the build: share/locale from the games folder, ../share/locale.
constexpr const char* LocaleFolderFromProgram = BLINKSHOT_LOCALE_FROM_PROGRAM;

// The build tree keeps the catalogues in a locale folder beside the programs; an installed
// program finds them where the install put them, the same way from wherever it was installed.
std::filesystem::path CatalogueFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::path(LocaleFolderFromProgram);
  const std::filesystem::path folder = program.parent_path();
  if (std::filesystem::is_directory(folder / "locale", error)) return folder / "locale";
  return (folder / LocaleFolderFromProgram).lexically_normal();
}

}  // namespace

void StartTranslation() {
  // Only the messages follow the environment here: numbers, sorting and character classes stay
  // as they were. A language whose locale is not installed still has its catalogue read where
  // LANGUAGE names it; gettext ignores LANGUAGE only in the plain C locale.
  if (std::setlocale(LC_MESSAGES, "") == nullptr) std::setlocale(LC_MESSAGES, "C.UTF-8");
  bindtextdomain(Domain, CatalogueFolder().c_str());
  // The canvas and the terminal both take UTF-8, whatever the locale's own character set.
  bind_textdomain_codeset(Domain, "UTF-8");
  textdomain(Domain);
}

std::string Translate(const char* text) { return dgettext(Domain, text); }

std::string TranslatePlural(const char* singular, const char* plural, unsigned long count) {
  return dngettext(Domain, singular, plural, count);
}

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> arguments) {
  const std::vector<std::string_view> given(arguments);
  std::string text;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      text += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      text += '%';
      ++i;
      continue;
    }
    // %s takes the next argument, %N$s the Nth; anything else stands as written.
    std::size_t index = next;
    std::size_t end = i + 1;
    if (format[end] >= '1' && format[end] <= '9' && end + 2 < format.size() && format[end + 1] == '$') {
      index = static_cast<std::size_t>(format[end] - '1');
      end += 2;
    }
    if (format[end] != 's' || index >= given.size()) {
      text += format[i];
      continue;
    }
    text += given[index];
    next = index + 1;
    i = end;
  }
  return text;
}

std::string TranslateError(const std::exception& error) {
  const auto* platformError = dynamic_cast<const TPlatformError*>(&error);
  if (platformError == nullptr || platformError->Sentence() == nullptr) return error.what();
  return FormatText(Translate(platformError->Sentence()), {platformError->Subject()});
}
