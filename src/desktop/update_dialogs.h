#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/windows.h"
#include "updater/update_dialogs.h"

namespace vorlin::desktop {

// Set for end-to-end runs (with --automation only): the updater's dialogs are not shown; each
// is appended as a JSON line to the file, and questions take the next answer (a button label)
// of the comma-separated list, the second button once it is used up.
inline constexpr const char* kTestUpdateDialogsVariable = "VORLIN_TEST_UPDATE_DIALOGS";
inline constexpr const char* kTestUpdateAnswersVariable = "VORLIN_TEST_UPDATE_ANSWERS";

struct TestDialogAnswers {
  std::filesystem::path log;
  std::vector<std::string> answers;
};

std::optional<TestDialogAnswers> test_update_dialogs(bool automation);

// GtkMessageDialogs parented to the window "main", built on the main thread while the calling
// (check) thread waits for the answer.
class GtkUpdateDialogs final : public updater::UpdateDialogs {
 public:
  GtkUpdateDialogs(Windows& windows, std::optional<TestDialogAnswers> test)
      : windows_(windows), test_(std::move(test)) {}

  bool show_message(updater::MessageKind kind, std::string_view title,
                    std::string_view text) override;
  std::optional<bool> confirm(std::string_view title, std::string_view text,
                              std::string_view ok_label, std::string_view cancel_label) override;

 private:
  // nullopt without the window "main"; else whether the first button was chosen.
  std::optional<bool> ask(updater::MessageKind kind, std::string_view title, std::string_view text,
                          std::vector<std::string> buttons);
  bool answer_for_test(const TestDialogAnswers& test, updater::MessageKind kind,
                       std::string_view title, std::string_view text,
                       const std::vector<std::string>& buttons);

  Windows& windows_;
  std::optional<TestDialogAnswers> test_;
  std::mutex test_mutex_;
  std::size_t next_answer_ = 0;
};

}  // namespace vorlin::desktop
