/*
 * Wraps the native dialogs so that callers need not handle a missing window: a message then goes
 * to diagnostics, and a question counts as declined.
 */
#include "updater/update_dialogs.h"

namespace vorlin::updater {

void show_update_message(const DialogContext& context, MessageKind kind, std::string_view text) {
  if (!context.dialogs.show_message(kind, kUpdatesTitle, text)) context.diagnostics(text);
}

bool confirm_with_buttons(const DialogContext& context, std::string_view title,
                          std::string_view text, std::string_view ok_label,
                          std::string_view cancel_label) {
  return context.dialogs.confirm(title, text, ok_label, cancel_label).value_or(false);
}

// True means the caller must stop. The flag is not read again after the warning closes.
bool unsaved_changes_guard(const DialogContext& context, const UpdateState& state) {
  if (!state.unsaved_changes.load(std::memory_order_seq_cst)) return false;
  show_update_message(context, MessageKind::warning, kUnsavedChangesWarning);
  return true;
}

}  // namespace vorlin::updater
