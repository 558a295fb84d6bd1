#include "kartovia/shell/open_save_dialog.h"

#include <algorithm>

#include "platform/ui/userDialogs.h"

namespace kv::shell {

namespace ui = platform::ui;

namespace {

std::vector<std::string> patternsOf(const std::string& mask) {
    std::vector<std::string> patterns;
    std::size_t start = 0;
    while (start <= mask.size()) {
        const std::size_t end = std::min(mask.find(';', start), mask.size());
        std::string p = mask.substr(start, end - start);
        while (!p.empty() && p.front() == ' ') p.erase(p.begin());
        while (!p.empty() && p.back() == ' ') p.pop_back();
        if (!p.empty()) patterns.push_back(std::move(p));
        start = end + 1;
    }
    return patterns;
}

}  // namespace

OPENSAVEDIALOG::OPENSAVEDIALOG(const ui::Window* owner, std::string fileName, const Value& open)
    : owner_(owner), fileName_(std::move(fileName)), open_(open.logical().value_or(true)) {
    flags_ = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    flags_ |= open_ ? OFN_FILEMUSTEXIST : OFN_HIDEREADONLY;
}

OPENSAVEDIALOG& OPENSAVEDIALOG::SETSTYLE(std::uint32_t flag, bool on) {
    if (on)
        flags_ |= flag;
    else
        flags_ &= ~flag;
    return *this;
}

OPENSAVEDIALOG& OPENSAVEDIALOG::SETFILTER(std::vector<std::string> masks, std::vector<std::string> descriptions,
                                          int index) {
    masks_ = std::move(masks);
    descriptions_ = std::move(descriptions);
    filterIndex_ = index;
    return *this;
}

OPENSAVEDIALOG& OPENSAVEDIALOG::CAPTION(std::string caption) {
    caption_ = std::move(caption);
    return *this;
}

OPENSAVEDIALOG& OPENSAVEDIALOG::INITIALDIRECTORY(std::string directory) {
    directory_ = std::move(directory);
    return *this;
}

bool OPENSAVEDIALOG::SHOW() {
    ui::FileDialogRequest request;
    request.owner = owner_;
    request.open = open_;
    request.caption = caption_;
    request.initialDirectory = directory_;
    request.initialName = fileName_.text().value_or("");
    for (std::size_t i = 0; i < masks_.size(); ++i)
        request.filters.push_back({i < descriptions_.size() ? descriptions_[i] : masks_[i], patternsOf(masks_[i])});
    request.filterIndex = filterIndex_;
    request.confirmOverwrite = !open_ && (flags_ & OFN_OVERWRITEPROMPT) != 0;
    request.multiSelect = open_ && (flags_ & OFN_ALLOWMULTISELECT) != 0;

    const std::optional<ui::FileChoice> choice = ui::userDialogs().fileDialog(request);
    if (!choice || choice->path.empty()) {
        fileName_ = Value(std::string());
        return false;
    }
    filterIndex_ = choice->filterIndex;
    if (request.multiSelect && choice->paths.size() > 1) {
        ArrayRef files = makeArray();
        for (const std::string& p : choice->paths) files->push_back(Value(p));
        fileName_ = Value(files);
    } else {
        fileName_ = Value(choice->path);
    }
    return true;
}

std::vector<std::string> OPENSAVEDIALOG::fileNames() const {
    if (const std::string* s = fileName_.textPtr()) return s->empty() ? std::vector<std::string>{} : std::vector{*s};
    std::vector<std::string> names;
    if (ArrayRef files = fileName_.array())
        for (const Value& v : *files) names.push_back(v.text().value_or(""));
    return names;
}

}  // namespace kv::shell
