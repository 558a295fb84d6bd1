#include "platform/ui/userDialogs.h"

namespace platform::ui {

namespace {

class Unanswered final : public UserDialogs {
 public:
  int messageBox(const MessageBoxRequest& request) override { return unansweredReply(request.type); }
  std::optional<FileChoice> fileDialog(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> folderDialog(const FolderDialogRequest&) override { return std::nullopt; }
  std::optional<RgbColour> colourDialog(const ColourDialogRequest&) override { return std::nullopt; }
  std::optional<FontChoice> fontDialog(const FontDialogRequest&) override { return std::nullopt; }
  bool printerSetup(const Window*, PrintingDevice&) override { return false; }
};

// The next queued answer, or nothing when the queue is empty.
template <class T>
std::optional<T> next(std::deque<std::optional<T>>& queue) {
  if (queue.empty()) return std::nullopt;
  std::optional<T> answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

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
  return next(fileReplies_);
}

std::optional<std::string> ScriptedUserDialogs::folderDialog(const FolderDialogRequest& request) {
  folders_.push_back(request);
  return next(folderReplies_);
}

std::optional<RgbColour> ScriptedUserDialogs::colourDialog(const ColourDialogRequest& request) {
  colours_.push_back(request);
  return next(colourReplies_);
}

std::optional<FontChoice> ScriptedUserDialogs::fontDialog(const FontDialogRequest& request) {
  fonts_.push_back(request);
  return next(fontReplies_);
}

bool ScriptedUserDialogs::printerSetup(const Window*, PrintingDevice& device) {
  printers_.push_back(device);
  std::optional<PrintingDevice> chosen = next(printerReplies_);
  if (!chosen) {
    if (cancelChange_) device = *cancelChange_;
    return false;
  }
  device = std::move(*chosen);
  return true;
}

}  // namespace platform::ui
