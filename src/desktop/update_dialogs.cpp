/*
 * Turns an updater question or message into a GTK dialog on the main thread while the calling
 * thread blocks on futures. Both public calls go through ask(), which first learns whether the
 * window "main" exists, then waits for one bool that the dialog's signals, or the scripted test
 * answers, put into a shared PendingAnswer. The waiting must happen off the main thread, since the
 * answer comes from the main loop.
 */
#include "desktop/update_dialogs.h"

#include <gtk/gtk.h>

#include <fstream>
#include <future>
#include <memory>

#include "desktop/main_thread.h"
#include "util/json.h"

namespace vorlin::desktop {
namespace {

GtkMessageType message_type(updater::MessageKind kind) {
  switch (kind) {
    case updater::MessageKind::warning:
      return GTK_MESSAGE_WARNING;
    case updater::MessageKind::error:
      return GTK_MESSAGE_ERROR;
    case updater::MessageKind::info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

const char* kind_name(updater::MessageKind kind) {
  switch (kind) {
    case updater::MessageKind::warning:
      return "warning";
    case updater::MessageKind::error:
      return "error";
    case updater::MessageKind::info:
      break;
  }
  return "info";
}

// One open dialog: answered once, by a button, by closing it, or by its window going away.
struct PendingAnswer {
  std::promise<bool> chosen;
  bool settled = false;
  // The first answer wins and later calls are ignored, because setting a promise twice throws. The
  // flag needs no lock: it is touched on the main thread only.
  void settle(bool value) {
    if (settled) return;
    settled = true;
    chosen.set_value(value);
  }
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  // Settles before destroying: the destroy signal settles with false, so in the other order a
  // click on OK would be lost. Closing the dialog sends a different response and counts as false.
  static_cast<PendingAnswer*>(data)->settle(response == GTK_RESPONSE_OK);
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_destroy(GtkWidget*, gpointer data) {
  (*static_cast<std::shared_ptr<PendingAnswer>*>(data))->settle(false);
}

void release_pending(gpointer data, GClosure*) {
  delete static_cast<std::shared_ptr<PendingAnswer>*>(data);
}

}  // namespace

std::optional<TestDialogAnswers> test_update_dialogs(bool automation) {
  if (!automation) return std::nullopt;
  const char* log = g_getenv(kTestUpdateDialogsVariable);
  if (log == nullptr || *log == '\0') return std::nullopt;
  TestDialogAnswers test{log, {}};
  if (const char* answers = g_getenv(kTestUpdateAnswersVariable)) {
    // Splits at commas and keeps empty items between them: "A,,B" gives "A", "", "B", while a
    // trailing comma adds nothing.
    std::string_view rest(answers);
    while (!rest.empty()) {
      const auto comma = rest.find(',');
      test.answers.emplace_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return test;
}

bool GtkUpdateDialogs::show_message(updater::MessageKind kind, std::string_view title,
                                    std::string_view text) {
  // Which way the message was closed does not matter; true means there was a window to show it on.
  return ask(kind, title, text, {}).has_value();
}

std::optional<bool> GtkUpdateDialogs::confirm(std::string_view title, std::string_view text,
                                              std::string_view ok_label,
                                              std::string_view cancel_label) {
  return ask(updater::MessageKind::info, title, text,
             {std::string(ok_label), std::string(cancel_label)});
}

bool GtkUpdateDialogs::answer_for_test(const TestDialogAnswers& test, updater::MessageKind kind,
                                       std::string_view title, std::string_view text,
                                       const std::vector<std::string>& buttons) {
  std::lock_guard lock(test_mutex_);
  // Messages have no buttons and use up no answer. With buttons {"Install", "Later"} and the list
  // "Later,Install", the first question gives false, the second true and the third falls back to
  // "Later", so false.
  std::string answer = buttons.empty() ? "OK" : buttons.back();
  if (!buttons.empty() && next_answer_ < test.answers.size()) {
    answer = test.answers[next_answer_++];
  }
  OrderedJson line{{"kind", kind_name(kind)},
                   {"title", title},
                   {"text", text},
                   {"buttons", buttons},
                   {"answer", answer}};
  // Appends one line per dialog; invalid UTF-8 is replaced, as a strict dump would throw.
  std::ofstream(test.log, std::ios::app)
      << line.dump(-1, ' ', false, OrderedJson::error_handler_t::replace) << '\n';
  return !buttons.empty() && answer == buttons.front();
}

std::optional<bool> GtkUpdateDialogs::ask(updater::MessageKind kind, std::string_view title,
                                          std::string_view text, std::vector<std::string> buttons) {
  auto pending = std::make_shared<PendingAnswer>();
  std::promise<bool> has_window;
  auto window_known = has_window.get_future();
  auto answer = pending->chosen.get_future();
  // Capturing the locals and string views by reference works because the caller stays blocked
  // until the dialog has been built and answered; `pending` is copied because the dialog can
  // outlive that wait.
  invoke_on_main([&, pending] {
    AppWindow* main = windows_.find("main");
    has_window.set_value(main != nullptr);
    if (main == nullptr) return;
    GtkWindow* parent = main->gtk_window();
    gtk_window_deiconify(parent);
    gtk_window_present(parent);
    if (test_) {
      pending->settle(answer_for_test(*test_, kind, title, text, buttons));
      return;
    }
    // "%s": outside text (release notes, server messages) is never read as markup.
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, GTK_DIALOG_DESTROY_WITH_PARENT, message_type(kind),
        buttons.empty() ? GTK_BUTTONS_OK : GTK_BUTTONS_NONE, "%s", std::string(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), std::string(title).c_str());
    if (!buttons.empty()) {
      // Here `buttons` holds exactly two labels, the accepting one first; it is added last and is
      // the default for Enter.
      gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[1].c_str(), GTK_RESPONSE_CANCEL);
      gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[0].c_str(), GTK_RESPONSE_OK);
      gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    }
    // The signal handlers' own share of the answer: the waiting thread may return as soon as it is
    // settled, before the destroy handler has run. release_pending frees it with the closure.
    auto* owned = new std::shared_ptr<PendingAnswer>(pending);
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), owned->get());
    g_signal_connect_data(dialog, "destroy", G_CALLBACK(on_destroy), owned, release_pending,
                          GConnectFlags(0));
    gtk_widget_show(dialog);
  });
  // Without the window nothing will ever settle the answer, so this must be checked before waiting
  // for it.
  if (!window_known.get()) return std::nullopt;
  return answer.get();
}

}  // namespace vorlin::desktop
