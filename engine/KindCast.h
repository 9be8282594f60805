#pragma once
// dynamic_cast from a component to one of its kinds (a class or an interface),
// remembering the dynamic types found not to be of that kind. A failed cast
// searches the component's whole class hierarchy, and the engine asks it of
// the same few types over and over: every component a template copy brings is
// tried against every kind the scene keeps a list of, and GetComponent tries
// an object's components in turn. The engine runs on one thread.

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace engine {

template <class T, class From>
T* KindCast(From* c) {
    static std::vector<const std::type_info*> notOfKind;
    const std::type_info* type = &typeid(*c);
    if (std::find(notOfKind.begin(), notOfKind.end(), type) != notOfKind.end()) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t) notOfKind.push_back(type);
    return t;
}

}  // namespace engine
