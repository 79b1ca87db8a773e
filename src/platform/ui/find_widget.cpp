/*
 * Does the untemplated work behind FindWidget: a name search through the tree and an error naming
 * the missing type.
 */
#include "platform/ui/find_widget.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/log.h"

namespace portolan::ui_detail {
namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

} // namespace

// The parent is tested before its children and the first match ends the search. With duplicate
// names the earlier object hides the later one, even if only the later has the wanted component.
GameObject* FindNamed(GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (Transform* child : root.transform().children())
        if (GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}

void LogMissing(const GameObject& root, std::string_view name, const std::type_info& type, bool objectFound) {
    std::string what = TypeName(type);
    if (objectFound)
        Log::Error("FindWidget: \"" + std::string(name) + "\" under \"" + root.name() + "\" has no " + what);
    else
        Log::Error("FindWidget: no " + what + " named \"" + std::string(name) + "\" under \"" + root.name() + "\"");
}

} // namespace portolan::ui_detail
