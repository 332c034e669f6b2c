// The published properties of the layered border. Every declared default is
// the value a new instance has; the side values of a TQxBorderSize are stored
// when they differ from the values it was made with.
#include "forms/uQxFormBorder.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

namespace {

void RegisterAll() {
  using S = TQxBorderSize;
  RegisterClass<S>(u"TQxBorderSize", u"TPersistent")
      .NoFactory()
      .Int(u"Left", &S::Left, &S::SetLeft)
      .Stored([](S* s) { return s->SideStored(0); })
      .Int(u"Top", &S::Top, &S::SetTop)
      .Stored([](S* s) { return s->SideStored(1); })
      .Int(u"Right", &S::Right, &S::SetRight)
      .Stored([](S* s) { return s->SideStored(2); })
      .Int(u"Bottom", &S::Bottom, &S::SetBottom)
      .Stored([](S* s) { return s->SideStored(3); });

  using B = TQxFormLayerBorder;
  RegisterClass<B>(u"TQxFormLayerBorder", u"TComponent")
      .Bool(u"DragEnabled", &B::DragEnabled, &B::SetDragEnabled, true)
      .Enum(u"StretchKind", kQxStretchKindNames, &B::StretchKind, &B::SetStretchKind, skAuto)
      .Str(u"Image", &B::Image, &B::SetImage, std::nullopt)
      .Persistent(u"Size", &B::Size, u"TQxBorderSize")
      .Bool(u"Transparent", &B::Transparent, &B::SetTransparent, true)
      .Persistent(u"InflateSize", &B::InflateSize, u"TQxBorderSize");
}

}  // namespace

void RegisterFormBorderClasses() { AddClassRegistration(&RegisterAll); }

}  // namespace qx
