#pragma once

#include <optional>
#include <string_view>

#include "updater/diagnostics.h"
#include "updater/update_state.h"

namespace vorlin::updater {

enum class MessageKind { info, warning, error };

inline constexpr std::string_view kUpdatesTitle = "Vorlin Updates";
inline constexpr std::string_view kUnsavedChangesWarning =
    "You have unsaved changes. Save or discard them, then choose Check for Updates\u2026 again.";

// Native message dialogs parented to the window "main". Every call blocks the calling thread
// (never the event loop) until the user has answered. Texts are shown as plain text.
class UpdateDialogs {
 public:
  virtual ~UpdateDialogs() = default;
  // False, with nothing shown, when the window "main" does not exist.
  virtual bool show_message(MessageKind kind, std::string_view title, std::string_view text) = 0;
  // Whether the OK button was chosen; nullopt, with nothing shown, without the window "main".
  virtual std::optional<bool> confirm(std::string_view title, std::string_view text,
                                      std::string_view ok_label, std::string_view cancel_label) = 0;
};

// What the dialog functions need: the dialogs and where a message goes without a window.
struct DialogContext {
  UpdateDialogs& dialogs;
  const DiagnosticSink& diagnostics;
};

void show_update_message(const DialogContext& context, MessageKind kind, std::string_view text);
bool confirm_with_buttons(const DialogContext& context, std::string_view title,
                          std::string_view text, std::string_view ok_label,
                          std::string_view cancel_label);
// True, after the warning has been dismissed, when the editor holds unsaved edits.
bool unsaved_changes_guard(const DialogContext& context, const UpdateState& state);

}  // namespace vorlin::updater
