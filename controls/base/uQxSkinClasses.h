// Registration of every skin class (foundation, resources, the paint box and
// image view, the skinned controls) with their published properties and
// declared defaults, for object-text streaming, qxform and the designer.
// Programs call RegisterSkinClasses() once; it is safe to call again.
#pragma once

#include "platform/vcl/TypInfo.h"

namespace qx {

void RegisterSkinClasses();

// Publishes an event held in a public std::function member of a base class.
template <class C, class V, class B>
TClassBuilder<C>& PublishEvent(TClassBuilder<C>& builder, const String& name, V B::*field) {
  return builder.Event(
      name, [field](C* c) -> V { return c->*field; }, [field](C* c, const V& v) { c->*field = v; });
}

}  // namespace qx
