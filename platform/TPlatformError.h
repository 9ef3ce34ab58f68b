// The one error type: a failing platform operation throws it with a message the player can read.
#pragma once

#include <stdexcept>
#include <string>

// Marks a sentence that the program translates when it shows it: the platform speaks the
// program's English, and the catalogues are made from the marked texts.
constexpr const char* MarkedForTranslation(const char* sentence) { return sentence; }

class TPlatformError : public std::runtime_error {
public:
  explicit TPlatformError(const std::string& message) : std::runtime_error(message) {}
  // A sentence with one %s and what stands in its place. The two stay apart so that the program
  // can say the sentence in the player's language; the message is the sentence as written.
  TPlatformError(const char* sentence, const std::string& subject)
      : std::runtime_error(Fill(sentence, subject)), FSentence(sentence), FSubject(subject) {}

  // Null for a message that was given whole.
  const char* Sentence() const { return FSentence; }
  const std::string& Subject() const { return FSubject; }

private:
  static std::string Fill(std::string sentence, const std::string& subject) {
    const std::size_t at = sentence.find("%s");
    return at == std::string::npos ? sentence : sentence.replace(at, 2, subject);
  }

  const char* FSentence = nullptr;
  std::string FSubject;
};
