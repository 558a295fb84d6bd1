#include "kartovia/shell/tool_window_factory.h"

namespace kv::shell {

void ToolWindowFactory::registerCreator(std::string key, Creator creator) {
    if (creator)
        creators_[std::move(key)] = std::move(creator);
    else if (auto it = creators_.find(key); it != creators_.end())
        creators_.erase(it);
}

bool ToolWindowFactory::hasCreator(std::string_view key) const { return creators_.find(key) != creators_.end(); }

ToolWindow* ToolWindowFactory::open(std::string_view key, std::string_view argument) const {
    auto it = creators_.find(key);
    if (it == creators_.end()) return nullptr;
    // A copy: the creator may register creators itself.
    const Creator creator = it->second;
    return creator(argument);
}

ToolWindow* ToolWindowFactory::toggle(std::string_view key, const ChildWindowRegistry& registry) const {
    ToolWindow* open = nullptr;
    if (registry.WINGET(key, open)) {
        if (open != nullptr) open->BUTBEENDEN();
        return nullptr;
    }
    return this->open(key);
}

ToolWindowFactory& toolWindowFactory() {
    static ToolWindowFactory factory;
    return factory;
}

}  // namespace kv::shell
