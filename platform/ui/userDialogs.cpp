#include "platform/ui/userDialogs.h"

namespace platform::ui {

namespace {

class Unanswered final : public UserDialogs {
 public:
  int messageBox(const MessageBoxRequest& request) override { return unansweredReply(request.type); }
  std::optional<FileChoice> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
};

Unanswered gUnanswered;
UserDialogs* gDialogs = &gUnanswered;

}  // namespace

int unansweredReply(unsigned type) {
  switch (type & MB_BUTTONMASK) {
    case MB_OK: return IDOK;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
  }
}

UserDialogs& userDialogs() { return *gDialogs; }

UserDialogs* setUserDialogs(UserDialogs* dialogs) {
  UserDialogs* previous = gDialogs == &gUnanswered ? nullptr : gDialogs;
  gDialogs = dialogs != nullptr ? dialogs : &gUnanswered;
  return previous;
}

int ScriptedUserDialogs::messageBox(const MessageBoxRequest& request) {
  boxes_.push_back(request);
  if (boxReplies_.empty()) return unansweredReply(request.type);
  const int reply = boxReplies_.front();
  boxReplies_.pop_front();
  return reply;
}

std::optional<FileChoice> ScriptedUserDialogs::fileDialog(const FileDialogRequest& request) {
  files_.push_back(request);
  if (fileReplies_.empty()) return std::nullopt;
  std::optional<FileChoice> choice = std::move(fileReplies_.front());
  fileReplies_.pop_front();
  return choice;
}

}  // namespace platform::ui
