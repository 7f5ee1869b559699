// The UI: canvases, rectangles, texts, images, sliders, toggles, buttons and pointer routing.
//
// Coordinates. A Canvas covers the whole logical screen. Its units are screen points divided by
// its scaleFactor; screen points have the origin at the bottom-left and y up (see camera.h).
// Every object below a canvas that has a RectTransform is laid out inside its parent's rectangle
// (the canvas's own rectangle for its direct children; an object without a RectTransform passes
// its parent's rectangle on). The object's transform position, rotation and scale are not used
// by the UI: the RectTransform is the layout.
//
// Drawing. Canvases are drawn over the world, by sortingOrder, then creation order; inside a
// canvas, parents before children and children in sibling order, so later siblings are on top.
// A nested canvas with overrideSorting is drawn (and hit) as a canvas of its own.
//
// Pointer routing. A pointer down hits the topmost active Image or Text with raycastTarget whose
// rectangle contains the point (a canvas with a higher sortingOrder is above); from that object
// up to its canvas, the first active enabled component that is a PointerHandler receives
// OnPointerDown, and every Drag and the Up of that pointer id (even outside it). OnPointerClick
// follows the Up when the pointer is still over the same handler's object. Several pointers
// are followed at once, each by its id.
//
// Events bound in data: {"onClickObject": "Menu", "onClickComponent": "MainMenu",
// "onClickOp": "Play"} calls the named operation of that component type through the registry
// (ComponentType::Call). Sliders and toggles have the same three fields with the prefix
// "onValueChanged"; while such a call runs, UiEventSender() is the slider or toggle.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/pointer.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/sprite_target.h"
#include "platform/world.h"

namespace engine {

class Canvas;

// What a PointerHandler receives. Positions are screen points (bottom-left origin).
struct PointerData {
    int id = 0;
    Vec2 position;       // now
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;  // where it went down
};

// Implemented by components that take pointer events (controls, an on-screen joystick).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    virtual void OnPointerClick(const PointerData&) {}
};

// The sender of the UI event being invoked (the slider, toggle or button), null outside one.
Component* UiEventSender();
template <class T>
T* UiEventSenderAs() {
    return dynamic_cast<T*>(UiEventSender());
}

// An event: an operation bound in data by three fields of its control (...Object: path of the
// object, ...Component: a component type on it, ...Op: the operation registered for that type),
// then the listeners added by code. A broken binding is logged, never thrown.
struct UiEvent {
    std::vector<std::function<void()>> listeners;
    void AddListener(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
    void Invoke(Component& sender, const ObjectHandle& object, const std::string& component,
                const std::string& op, const char* what);
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

namespace detail {
// Loads an enum from its name in data; a wrong name fails naming the choices.
template <class E, std::size_t N>
void LoadEnumName(E& v, const Json& j, const LoadContext& ctx, const char* const (&names)[N]) {
    if (j.is_string())
        for (std::size_t i = 0; i < N; ++i)
            if (j.get<std::string>() == names[i]) {
                v = static_cast<E>(i);
                return;
            }
    std::string all;
    for (auto* n : names)
        all += std::string(all.empty() ? "" : ", ") + n;
    ctx.Fail("expected one of " + all + ", got " + Excerpt(j));
}
inline constexpr const char* kRenderModeNames[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera"};
inline constexpr const char* kTextAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};
}  // namespace detail

template <>
struct FieldIO<RenderMode> {
    static const char* Kind() { return "render mode"; }
    static void Load(RenderMode& v, const Json& j, const LoadContext& ctx) {
        detail::LoadEnumName(v, j, ctx, detail::kRenderModeNames);
    }
    static void Copy(RenderMode& d, const RenderMode& s, const CopyContext&) { d = s; }
};
template <>
struct FieldIO<TextAnchor> {
    static const char* Kind() { return "text alignment"; }
    static void Load(TextAnchor& v, const Json& j, const LoadContext& ctx) {
        detail::LoadEnumName(v, j, ctx, detail::kTextAnchorNames);
    }
    static void Copy(TextAnchor& d, const TextAnchor& s, const CopyContext&) { d = s; }
};

class Canvas : public Component {
  public:
    ENGINE_COMPONENT(Canvas)
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;  // in data by name
    Handle<Camera> worldCamera;                              // used in ScreenSpaceCamera mode
    float scaleFactor = 1;
    int sortingOrder = 0;
    // A canvas inside another one is drawn and hit with its parent's tree, unless this is set:
    // then it stands on its own at its own sortingOrder (a pause panel above a later canvas).
    bool overrideSorting = false;

    // The camera of a ScreenSpaceCamera canvas, null for an overlay.
    Camera* EventCamera() const;
    // The canvas's rectangle in canvas units: the whole screen / scaleFactor.
    Vec2 Size() const;
};

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

class RectTransform : public Component {
  public:
    ENGINE_COMPONENT(RectTransform)
    Vec2 anchorMin{0.5f, 0.5f};  // normalised corners in the parent rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // normalised point of this rectangle that anchoredPosition puts
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchors' reference point (canvas units)
    Vec2 sizeDelta{100, 100};     // size minus the anchors' span (canvas units)

    Canvas* GetCanvas() const;
    // The parent's rectangle in canvas units.
    UiRect ParentRect() const;
    // Own rectangle in canvas units (canvas bottom-left origin).
    UiRect CanvasRect() const;
    // Own rectangle in screen points.
    UiRect ScreenRect() const;
    Vec2 Size() const { return CanvasRect().Size(); }
    // The pivot point in screen points; setting it moves anchoredPosition.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 screenPoint);
    bool ContainsScreenPoint(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
    // A screen point relative to this rectangle's pivot, in canvas units.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
};

// Pixels outside any canvas are never touched by UI types; these draw only below a Canvas.
class Image : public Component, public SpriteFrameTarget {
  public:
    ENGINE_COMPONENT(Image)
    std::string sprite;  // empty: a plain rectangle of colour
    Color color;
    bool raycastTarget = true;
    bool preserveAspect = false;
    void SetSpriteFrame(const std::string& spriteName) override { sprite = spriteName; }

    // The sprite of `sprite` in a library, looked up again only when the name changes.
    const Sprite* Resolve(SpriteLibrary& library) { return resolved_.Get(library, sprite); }

  private:
    ResolvedSprite resolved_;
};

class Text : public Component {
  public:
    ENGINE_COMPONENT(Text)
    std::string text;   // UTF-8; "\n" breaks lines; long lines wrap at the rectangle's width
    int fontSize = 14;  // canvas units
    Color color{0, 0, 0, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;  // in data by name ("MiddleCenter")
    bool raycastTarget = true;
    void SetText(std::string t) { text = std::move(t); }
    // 0, 1, 2 for left, centre, right.
    int HorizontalAlignment() const { return static_cast<int>(alignment) % 3; }
    // 0, 1, 2 for upper, middle, lower.
    int VerticalAlignment() const { return static_cast<int>(alignment) / 3; }
};

// A horizontal slider (left = minValue). Drag anywhere on it to move the value.
class Slider : public Component, public PointerHandler {
  public:
    ENGINE_COMPONENT(Slider)
    float Value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); fires onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue_ + n * (maxValue_ - minValue_)); }
    bool interactable = true;
    bool wholeNumbers = false;
    ObjectHandle fillRect;    // its anchorMax.x follows the value
    ObjectHandle handleRect;  // its anchors' x follow the value
    ObjectHandle onValueChangedObject;
    std::string onValueChangedComponent;
    std::string onValueChangedOp;
    UiEvent onValueChanged;  // the sender is this slider

    void OnEnable() override;
    void OnPointerDown(const PointerData& p) override;
    void OnDrag(const PointerData& p) override;

  private:
    friend void RegisterUiComponents(ComponentRegistry&);
    float Clamp(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vec2 screen);
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

// A check box: a click flips isOn; "graphic" is shown while on.
class Toggle : public Component, public PointerHandler {
  public:
    ENGINE_COMPONENT(Toggle)
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);  // fires onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    bool interactable = true;
    ObjectHandle graphic;
    ObjectHandle onValueChangedObject;
    std::string onValueChangedComponent;
    std::string onValueChangedOp;
    UiEvent onValueChanged;  // the sender is this toggle
    void OnEnable() override;
    void OnPointerClick(const PointerData&) override;

  private:
    friend void RegisterUiComponents(ComponentRegistry&);
    void UpdateVisuals();
    bool isOn_ = false;
};

class Button : public Component, public PointerHandler {
  public:
    ENGINE_COMPONENT(Button)
    bool interactable = true;
    ObjectHandle onClickObject;
    std::string onClickComponent;
    std::string onClickOp;
    UiEvent onClick;
    // Invokes the click as a pointer would (also when not interactable: code decides).
    void Click();
    void OnPointerClick(const PointerData&) override;
};

// The UI service: routes pointer events (logical pixels, top-left origin, as pointer.h).
class UI : public Service {
  public:
    static UI& Get();
    void PollInput(World& world) override;
    void BeforeSceneLoad(World& world) override;
    void HandlePointer(const PointerEvent& e);
    // Topmost raycast target at a screen point (bottom-left origin); null when none.
    GameObject* HitTest(Vec2 screenPoint) const;
    // Pointers currently held down.
    size_t ActivePointers() const { return pointers_.size(); }
    static Vec2 ToScreenPoint(Vec2 topLeftPixels);

  private:
    struct Held {
        Handle<Component> handler;
        Vec2 press, last;
    };
    std::map<int, Held> pointers_;
};

// The canvases of the world in drawing order (bottom first).
std::vector<Canvas*> CanvasesInOrder(World& world);
// True for an object whose enabled Canvas sorts on its own (overrideSorting): tree walks of its
// parent's canvas skip it.
bool SortsOnItsOwn(const GameObject& o);

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
