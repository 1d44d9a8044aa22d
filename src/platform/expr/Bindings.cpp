// Name lookup of expression bindings: case-insensitive, a scope first, then its parents.
#include "platform/expr/Bindings.h"

#include <cassert>
#include <cctype>

namespace expr {
namespace {

// Names are folded to upper case before they are stored, removed or looked up, so spellings that
// differ only in case meet at one entry. Find and Today walk from this scope through its parents
// and stop at the first that answers.
std::string Key(std::string_view name) {
    std::string k(name);
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}

}  // namespace

void Bindings::Bind(std::string_view name, Getter getter) {
    assert(!name.empty() && getter);
    names_[Key(name)] = std::move(getter);
}

void Bindings::Unbind(std::string_view name) { names_.erase(Key(name)); }

// The result points into the owning scope's map, so removing the name there leaves it dangling.
const Getter* Bindings::Find(std::string_view name) const {
    const std::string key = Key(name);
    for (const Bindings* b = this; b != nullptr; b = b->parent_) {
        auto it = b->names_.find(key);
        if (it != b->names_.end()) return &it->second;
    }
    return nullptr;
}

values::Date Bindings::Today() const {
    for (const Bindings* b = this; b != nullptr; b = b->parent_)
        if (b->today_) return *b->today_;
    return values::Date::Today();
}

Bindings& ThreadBindings() {
    thread_local Bindings bindings;
    return bindings;
}

}  // namespace expr
