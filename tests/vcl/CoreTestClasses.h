// Small registered classes the component-framework tests stream and check:
// a font-like persistent, a collection item, and a component with one
// property of every kind that can hold child components of its own class.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ColorNames.h"
#include "platform/vcl/TypInfo.h"

namespace qx::test {

// The enumerators are declared in the same order as the names that RegisterCoreTestClasses gives
// to Enum for Align, so each name lines up with the value at the same position.
enum TTestAlign { talNone, talTop, talBottom, talClient };
// The order matches the Anchors name list in the registration. The field default {takLeft, takTop}
// is repeated there as the declared default.
enum TTestAnchor { takLeft, takTop, takRight, takBottom };
using TTestAnchors = TSet<TTestAnchor>;
enum TTestStyle { tfsBold, tfsItalic };
using TTestStyles = TSet<TTestStyle>;

// Each TTestComponent owns one of these through FFont. Its initial field values (Tahoma, 8, no
// styles, clWindowText) equal the defaults registered for TTestFont, so a new instance holds its
// declared defaults.
class TTestFont : public TPersistent {
 public:
  String Name() const { return FName; }
  void SetName(const String& v) { FName = v; }
  int Size() const { return FSize; }
  void SetSize(int v) { FSize = v; }
  TTestStyles Style() const { return FStyle; }
  void SetStyle(TTestStyles v) { FStyle = v; }
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  // Copies all four fields only when the source is another TTestFont. Any other source goes to
  // TPersistent::Assign.
  void Assign(TPersistent* source) override {
    if (auto* f = dynamic_cast<TTestFont*>(source)) {
      FName = f->FName;
      FSize = f->FSize;
      FStyle = f->FStyle;
      FColor = f->FColor;
      return;
    }
    TPersistent::Assign(source);
  }

 private:
  String FName = u"Tahoma";
  int FSize = 8;
  TTestStyles FStyle;
  TColor FColor = clWindowText;
};

class TTestComponent;

// TTestComponent's FItems holds these elements. SetCaption and SetWidth report the change through
// Changed(false), while SetData and SetPeer store without reporting.
class TTestItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  String Caption() const { return FCaption; }
  void SetCaption(const String& v) { FCaption = v; Changed(false); }
  int Width() const { return FWidth; }
  void SetWidth(int v) { FWidth = v; Changed(false); }
  std::vector<uint8_t> Data() const { return FData; }
  void SetData(const std::vector<uint8_t>& v) { FData = v; }
  TTestComponent* Peer() const { return FPeer; }
  void SetPeer(TTestComponent* v) { FPeer = v; }
  // Copies caption, width and data only. Peer and OnClick are left as they were on the target.
  void Assign(TPersistent* source) override {
    if (auto* i = dynamic_cast<TTestItem*>(source)) {
      FCaption = i->FCaption;
      FWidth = i->FWidth;
      FData = i->FData;
      return;
    }
    TCollectionItem::Assign(source);
  }
  // An empty caption falls back to the base class's name. A caption of "OK" is shown as "OK".
  String DisplayName() const override { return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption; }
  TNotifyEvent OnClick;

 private:
  String FCaption;
  int FWidth = 50;
  std::vector<uint8_t> FData;
  TTestComponent* FPeer = nullptr;
};

// Names of the components whose Loaded ran, in order.
inline std::vector<String>& LoadedLog() {
  // A function-local static, so one log is shared by every test in the process. Nothing here ever
  // clears it.
  static std::vector<String> log;
  return log;
}

class TTestComponent : public TComponent {
 public:
  // FItems already exists here, because member initializers run before the constructor body. Its
  // collection names itself "Items".
  explicit TTestComponent(TComponent* owner) : TComponent(owner) {
    FItems->SetPropName(u"Items");
  }
  ~TTestComponent() override {
    // Owned components are destroyed first. Then this component leaves its parent, and every
    // remaining child is detached.
    Destroying();
    DestroyComponents();
    // Each SetParent(nullptr) erases that child from FChildren, so the loop takes back() until the
    // vector is empty. Iterating over the vector would be invalidated by those erasures.
    SetParent(nullptr);
    while (!FChildren.empty()) FChildren.back()->SetParent(nullptr);
  }

  int Left() const { return FLeft; }
  void SetLeft(int v) { FLeft = v; }
  int64_t Big() const { return FBig; }
  void SetBig(int64_t v) { FBig = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  TTestAlign Align() const { return FAlign; }
  void SetAlign(TTestAlign v) { FAlign = v; }
  TTestAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TTestAnchors v) { FAnchors = v; }
  String Caption() const { return FCaption; }
  void SetCaption(const String& v) { FCaption = v; }
  double Ratio() const { return FRatio; }
  void SetRatio(double v) { FRatio = v; }
  TColor Color() const { return FColor; }
  void SetColor(TColor v) { FColor = v; }
  int Cursor() const { return FCursor; }
  // The int taken here is converted to TCursor, and Cursor() hands it back as int.
  void SetCursor(int v) { FCursor = TCursor(v); }
  TTestFont* Font() const { return FFont.get(); }
  TStringList* Lines() const { return FLines.get(); }
  TCollection* Items() const { return FItems.get(); }
  // The static_cast relies on FItems being made by TCollection::Create<TTestItem>.
  TTestItem* Item(int i) const { return static_cast<TTestItem*>(FItems->Items(i)); }
  std::vector<uint8_t> Data() const { return FData; }
  void SetData(const std::vector<uint8_t>& v) { FData = v; }
  TTestComponent* Peer() const { return FPeer; }
  // Setting the same peer again returns at once, which avoids a second registration. The old
  // peer's notification is removed before the new one is added, so only the current peer reports
  // its removal to Notification.
  void SetPeer(TTestComponent* v) {
    if (FPeer == v) return;
    if (FPeer) FPeer->RemoveFreeNotification(this);
    FPeer = v;
    if (FPeer) FPeer->FreeNotification(this);
  }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& v) { FOnClick = v; }

  // Parent/child nesting as the visual classes do it.
  TTestComponent* Parent() const { return FParent; }
  // The early return keeps a child from being pushed onto the same parent's list twice. std::erase
  // removes it from the old parent before it joins the new one.
  void SetParent(TTestComponent* p) {
    if (FParent == p) return;
    if (FParent) std::erase(FParent->FChildren, this);
    FParent = p;
    if (p) p->FChildren.push_back(this);
  }
  const std::vector<TTestComponent*>& Children() const { return FChildren; }
  // FWantsParent lets a component with no parent yet still report that it has one. The reader can
  // then make it a child of its enclosing object.
  bool HasParent() const override { return FParent != nullptr || FWantsParent; }
  TComponent* GetParentComponent() const override { return FParent; }
  // Parents that are not TTestComponent are ignored.
  void SetParentComponent(TComponent* p) override {
    if (auto* t = dynamic_cast<TTestComponent*>(p)) SetParent(t);
  }
  // The root lists, in the order it owns them, its own children and the
  // components without a parent, so that a parentless one read back as the
  // root's child keeps its place; other parents list their children.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override {
    // Example: root R owns A (no parent), B (parent R) and C (parent B). R lists A and B in
    // ownership order; C is skipped here and is listed when B is asked.
    if (root == this) {
      for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent() || c->GetParentComponent() == this) proc(c);
      }
      return;
    }
    // Only children owned by the root being streamed are reported.
    for (TTestComponent* c : FChildren)
      if (c->Owner() == root) proc(c);
  }
  // Child objects of the text become children of their enclosing object.
  bool FWantsParent = false;

  // The base handler runs first. A removed peer is then forgotten so FPeer is never left pointing
  // at a freed component.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == FPeer) FPeer = nullptr;
  }
  // Records the call order in LoadedLog. LoadedPeerSeen shows whether the Peer reference was
  // already resolved when Loaded ran.
  void Loaded() override {
    TComponent::Loaded();
    LoadedLog().push_back(Name());
    LoadedPeerSeen = FPeer != nullptr;
  }
  bool LoadedPeerSeen = false;

 private:
  int FLeft = 0;
  int64_t FBig = 0;
  bool FVisible = true;
  TTestAlign FAlign = talNone;
  TTestAnchors FAnchors{takLeft, takTop};
  String FCaption;
  double FRatio = 0;
  TColor FColor = clBtnFace;
  TCursor FCursor = crDefault;
  // These three member objects are created with the component. FItems passes this as the
  // collection's owner.
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TCollection> FItems = TCollection::Create<TTestItem>(this);
  std::vector<uint8_t> FData;
  TTestComponent* FPeer = nullptr;
  TNotifyEvent FOnClick;
  TTestComponent* FParent = nullptr;
  std::vector<TTestComponent*> FChildren;
};

// A subclass that only changes a default and adds one property.
class TTestButton : public TTestComponent {
 public:
  // Starts Left at 10, matching the default that TTestButton declares for Left.
  explicit TTestButton(TComponent* owner) : TTestComponent(owner) { SetLeft(10); }
  bool Default() const { return FDefault; }
  void SetDefault(bool v) { FDefault = v; }

 private:
  bool FDefault = false;
};

// Standard classes are registered first. Each class is then registered with its parent's name, and
// every declared default equals the matching field initializer.
inline void RegisterCoreTestClasses() {
  RegisterStandardClasses();
  RegisterClass<TTestFont>(u"TTestFont", u"TPersistent")
      .Str(u"Name", &TTestFont::Name, &TTestFont::SetName, String(u"Tahoma"))
      .Int(u"Size", &TTestFont::Size, &TTestFont::SetSize, 8)
      .Set(u"Style", {u"tfsBold", u"tfsItalic"}, &TTestFont::Style, &TTestFont::SetStyle, TTestStyles{})
      .Color(u"Color", &TTestFont::Color, &TTestFont::SetColor, clWindowText);
  RegisterClass<TTestItem>(u"TTestItem", u"TCollectionItem")
      .Str(u"Caption", &TTestItem::Caption, &TTestItem::SetCaption)
      .Int(u"Width", &TTestItem::Width, &TTestItem::SetWidth, 50)
      .Binary(u"Data", &TTestItem::Data, &TTestItem::SetData)
      .Component(u"Peer", u"TTestComponent", &TTestItem::Peer, &TTestItem::SetPeer)
      .Event(u"OnClick", &TTestItem::OnClick);
  // Caption, Ratio, Data, Peer and OnClick are registered without a default value.
  RegisterClass<TTestComponent>(u"TTestComponent", u"TComponent")
      .Int(u"Left", &TTestComponent::Left, &TTestComponent::SetLeft, 0)
      .Int64(u"Big", &TTestComponent::Big, &TTestComponent::SetBig, 0)
      .Bool(u"Visible", &TTestComponent::Visible, &TTestComponent::SetVisible, true)
      .Enum(u"Align", {u"talNone", u"talTop", u"talBottom", u"talClient"}, &TTestComponent::Align,
            &TTestComponent::SetAlign, talNone)
      .Set(u"Anchors", {u"takLeft", u"takTop", u"takRight", u"takBottom"}, &TTestComponent::Anchors,
           &TTestComponent::SetAnchors, TTestAnchors{takLeft, takTop})
      .Str(u"Caption", &TTestComponent::Caption, &TTestComponent::SetCaption)
      .Float(u"Ratio", &TTestComponent::Ratio, &TTestComponent::SetRatio)
      .Color(u"Color", &TTestComponent::Color, &TTestComponent::SetColor, clBtnFace)
      .Cursor(u"Cursor", &TTestComponent::Cursor, &TTestComponent::SetCursor, crDefault)
      .Font(u"Font", &TTestComponent::Font)
      .Strings(u"Lines", &TTestComponent::Lines)
      .Collection(u"Items", &TTestComponent::Items)
      .Binary(u"Data", &TTestComponent::Data, &TTestComponent::SetData)
      .Component(u"Peer", u"TTestComponent", &TTestComponent::Peer, &TTestComponent::SetPeer)
      .Event(u"OnClick", &TTestComponent::OnClick, &TTestComponent::SetOnClick);
  // Left is declared again so the subclass's default is 10 instead of the inherited 0.
  RegisterClass<TTestButton>(u"TTestButton", u"TTestComponent")
      .Int(u"Left", &TTestComponent::Left, &TTestComponent::SetLeft, 10)
      .Bool(u"Default", &TTestButton::Default, &TTestButton::SetDefault, false);
}

}  // namespace qx::test
