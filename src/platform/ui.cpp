/*
 * Lays out UI rectangles, finds what a pointer touches and runs the controls' events. PollInput
 * passes pointer events to HandlePointer, which on a press takes the topmost hit object and the
 * nearest PointerHandler at or above it, and keeps that handler in pointers_ so that later drags
 * and the release reach the same component. Slider, Toggle and Button turn these calls into value
 * changes or clicks and report them through UiEvent. Rectangles are computed on demand from the
 * anchors, in canvas units with y up; the canvas scale converts them to screen points.
 */
#include "platform/ui.h"

#include "platform/input.h"
#include "platform/render.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {
namespace {
// The component whose UiEvent is running; null outside events.
Component* g_sender = nullptr;

// The nearest Canvas at or above an object.
Canvas* CanvasOf(const GameObject& o) {
    return o.GetComponentInParent<Canvas>();
}

// Falls back to 1 without a canvas or for a scale that is negative, zero or nearly so, because
// callers divide by the result.
float ScaleOf(const Canvas* c) {
    return c && c->scaleFactor > 1e-6f ? c->scaleFactor : 1.f;
}

bool CatchesPointer(const GameObject& o) {
    // HitWalk uses the RectTransform without a test of its own and relies on this check.
    if (!o.GetComponent<RectTransform>()) return false;
    if (auto* img = o.GetComponent<Image>(); img && img->Enabled() && img->raycastTarget)
        return true;
    if (auto* t = o.GetComponent<Text>(); t && t->Enabled() && t->raycastTarget) return true;
    return false;
}

// Depth-first in drawing order; the last hit is the topmost. Nested canvases that sort on
// their own are walked as canvases of their own.
void HitWalk(const GameObject& o, Vec2 p, GameObject*& hit) {
    // An inactive object ends the walk for its whole subtree. Children are tested even where the
    // parent is not hit, so a child that sticks out of its parent still catches the pointer.
    if (!o.ActiveSelf() || !o.Alive()) return;
    if (CatchesPointer(o) && o.GetComponent<RectTransform>()->ContainsScreenPoint(p))
        hit = const_cast<GameObject*>(&o);
    for (auto* ch : o.Children())
        if (!SortsOnItsOwn(*ch)) HitWalk(*ch, p, hit);
}

// The first active enabled PointerHandler from the hit object up to its canvas.
Component* HandlerFor(GameObject* hit) {
    // A press on a label inside a button thus reaches the button. The canvas object itself is
    // searched before the loop stops, and handlers above it are out of reach.
    for (GameObject* o = hit; o; o = o->Parent()) {
        for (auto& c : o->Components())
            if (!c->Removed() && c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
                return c.get();
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

template <class F>
void Deliver(Component* c, const char* entry, F&& fn) {
    if (!c) return;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (!h) return;
    c->GetWorld().Invoke(*c, entry, [&] { fn(*h); });
}
}  // namespace

Component* UiEventSender() {
    return g_sender;
}

void UiEvent::Invoke(Component& sender, const ObjectHandle& object, const std::string& component,
                     const std::string& op, const char* what) {
    // Put back at the end because events nest: an operation that changes another control runs that
    // control's Invoke inside this one, and afterwards UiEventSender must name this sender again.
    Component* previous = g_sender;
    g_sender = &sender;
    std::string where = std::string(what) + " on '" + sender.Object().Path() + "'";
    if (!op.empty()) {
        GameObject* target = object.TryGet();
        if (!target) {
            Log::Line(where, ": the object for operation '", op, "' is missing");
        } else {
            const ComponentType* type = sender.GetWorld().Registry().Find(component);
            Component* comp = sender.GetWorld().Registry().FindOn(*target, component);
            if (!type || !comp) {
                Log::Line(where, ": '", target->Path(), "' has no component ", component);
            } else {
                try {
                    // An exception is logged and goes no further, so a failing operation does not
                    // keep the listeners below from running.
                    type->Call(*comp, op);
                } catch (const std::exception& e) {
                    Log::Line(where, ": ", e.what());
                } catch (...) {
                    Log::Line(where, ": unknown error");
                }
            }
        }
    }
    // By index over the listeners there were: one may add another while it runs.
    const size_t n = listeners.size();
    for (size_t i = 0; i < n && i < listeners.size(); ++i) {
        // Copied because a listener that adds another may make the vector reallocate, which would
        // destroy the function while it runs. Listeners added during the event are first called at
        // the next one.
        auto fn = listeners[i];
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Line(where, ": ", e.what());
        } catch (...) {
            Log::Line(where, ": unknown error");
        }
    }
    g_sender = previous;
}

// ---- Canvas ----

Camera* Canvas::EventCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.TryGet() : nullptr;
}

Vec2 Canvas::Size() const {
    // A logical screen of 1920 x 1080 at scale 2 gives a canvas of 960 x 540 units.
    return LogicalScreenSize() / ScaleOf(this);
}

std::vector<Canvas*> CanvasesInOrder(World& world) {
    std::vector<Canvas*> out;
    world.Live<Canvas>().ForEach([&](Component& k) {
        auto* c = static_cast<Canvas*>(&k);
        if (!c->Enabled()) return;
        GameObject* p = c->Object().Parent();
        // A nested canvas is drawn with its parent's tree unless it sorts on its own.
        if (p && CanvasOf(*p) && !c->overrideSorting) return;
        out.push_back(c);
    });
    // Back to front, so HitTest reads the list from its end. The sort is stable: canvases with
    // equal sortingOrder keep the order in which the world listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// HitWalk leaves out the children for which this holds, while CanvasesInOrder lists them
// separately. The two tests must agree, or a nested canvas would be walked twice or not at all.
bool SortsOnItsOwn(const GameObject& o) {
    auto* c = o.GetComponent<Canvas>();
    return c && c->Enabled() && c->overrideSorting && o.Parent();
}

// ---- RectTransform ----

Canvas* RectTransform::GetCanvas() const {
    return CanvasOf(Object());
}

UiRect RectTransform::ParentRect() const {
    // The nearest ancestor with a Canvas or RectTransform decides; plain objects in between are
    // passed over. CanvasRect and this method call each other up the tree and nothing is cached,
    // so a moved parent takes effect at once.
    for (GameObject* p = Object().Parent(); p; p = p->Parent()) {
        if (auto* c = p->GetComponent<Canvas>()) return {0, 0, c->Size().x, c->Size().y};
        if (auto* r = p->GetComponent<RectTransform>()) return r->CanvasRect();
    }
    Vec2 s = LogicalScreenSize();
    return {0, 0, s.x, s.y};
}

UiRect RectTransform::CanvasRect() const {
    if (auto* c = Object().GetComponent<Canvas>()) return {0, 0, c->Size().x, c->Size().y};
    UiRect pr = ParentRect();
    // lo and hi are the anchor points inside the parent, and sizeDelta is added to the distance
    // between them. In an 800 x 600 parent with anchors and pivot at 0.5, sizeDelta (200, 100) and
    // anchoredPosition (0, 50), both are (400, 300), the pivot lands on (400, 350) and the
    // rectangle is 200 x 100 at (300, 300). With x anchors 0 and 1, a sizeDelta.x of -20 gives a
    // width of 780.
    Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pivotAt{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
                 lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectTransform::ScreenRect() const {
    float s = ScaleOf(GetCanvas());
    UiRect r = CanvasRect();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 RectTransform::ScreenPosition() const {
    UiRect r = ScreenRect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void RectTransform::SetScreenPosition(Vec2 screenPoint) {
    Vec2 now = ScreenPosition();
    // Shifting by the difference leaves anchors and size alone. Screen points must be divided by
    // the scale: 10 points at scale 2 are 5 canvas units.
    anchoredPosition += (screenPoint - now) / ScaleOf(GetCanvas());
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    return (screenPoint - ScreenPosition()) / ScaleOf(GetCanvas());
}

// ---- Slider ----

float Slider::Clamp(float v) const {
    // The bounds may be given in either order, but std::clamp needs lo <= hi. NaN is replaced
    // first: it would pass through the clamp, and as it is unequal even to itself, SetValue would
    // take it for a change every time.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

// Compares after clamping, so pushing past an end already reached notifies nobody, and a listener
// that sets the same value again starts no loop. Value and visuals are up to date before the
// listeners run.
void Slider::SetValue(float v) {
    float nv = Clamp(v);
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(*this, onValueChangedObject, onValueChangedComponent, onValueChangedOp,
                          "Slider");
}

// Notifies only if the new range changes the value. The visuals are updated separately because
// SetValue returns early otherwise: value 5 in 0 to 10 stays 5 when the minimum becomes -10, yet
// its fraction rises from 0.5 to 0.75. SetMaxValue works the same way.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    SetValue(value_);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    SetValue(value_);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    float span = maxValue_ - minValue_;
    // An empty range gives 0 instead of a division by zero. With reversed bounds both differences
    // change sign, so the fraction still runs from 0 at minValue_ to 1 at maxValue_.
    return std::abs(span) < 1e-9f ? 0.f : (value_ - minValue_) / span;
}

void Slider::OnEnable() {
    // Data is loaded straight into value_, so a number outside the range is corrected here,
    // without notifying listeners.
    SetValueWithoutNotify(value_);
}

// The fill stretches from the left edge to the fraction. The handle has both x anchors at the
// fraction, so it moves without changing its width.
void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    if (GameObject* f = fillRect.TryGet())
        if (auto* r = f->GetComponent<RectTransform>()) {
            r->anchorMin.x = 0;
            r->anchorMax.x = n;
        }
    if (GameObject* h = handleRect.TryGet())
        if (auto* r = h->GetComponent<RectTransform>()) r->anchorMin.x = r->anchorMax.x = n;
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!interactable) return;
    // The track is the handle's (or the fill's) parent rectangle, else the slider's own.
    RectTransform* track = nullptr;
    for (const ObjectHandle* h : {&handleRect, &fillRect})
        if (GameObject* o = h->TryGet(); o && !track && o->Parent())
            track = o->Parent()->GetComponent<RectTransform>();
    if (!track) track = Object().GetComponent<RectTransform>();
    if (!track) return;
    UiRect r = track->ScreenRect();
    // Avoids a division by zero. A track at x 100 with width 200 turns a pointer at 150 into 0.25;
    // beyond the ends the fraction stays at 0 or 1, so a drag may leave the track.
    if (r.width <= 0) return;
    SetNormalizedValue(std::clamp((screen.x - r.x) / r.width, 0.f, 1.f));
}

void Slider::OnPointerDown(const PointerData& p) {
    SetFromPointer(p.position);
}
void Slider::OnDrag(const PointerData& p) {
    SetFromPointer(p.position);
}

// ---- Toggle ----

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(*this, onValueChangedObject, onValueChangedComponent, onValueChangedOp,
                          "Toggle");
}

void Toggle::OnEnable() {
    UpdateVisuals();
}

void Toggle::UpdateVisuals() {
    // A toggle that is its own graphic is left alone: switching it off would deactivate the
    // object, and HitWalk skips inactive objects, so no click could switch it on again.
    if (GameObject* g = graphic.TryGet(); g && g != &Object()) g->SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerData&) {
    if (interactable) SetIsOn(!isOn_);
}

// ---- Button ----

void Button::Click() {
    // Does not look at interactable, unlike the pointer path, so code or a named operation can
    // click a button that ignores the pointer.
    onClick.Invoke(*this, onClickObject, onClickComponent, onClickOp, "Button");
}

void Button::OnPointerClick(const PointerData&) {
    if (interactable) Click();
}

// ---- UI service ----

UI& UI::Get() {
    if (UI* ui = World::Get().GetService<UI>()) return *ui;
    throw Error("the UI service is not installed");
}

Vec2 UI::ToScreenPoint(Vec2 topLeftPixels) {
    // Flips y from top-down to bottom-up: on a screen 1080 high, 100 becomes 980.
    return {topLeftPixels.x, LogicalScreenSize().y - topLeftPixels.y};
}

GameObject* UI::HitTest(Vec2 screenPoint) const {
    World* w = World::Current();
    if (!w) return nullptr;
    auto canvases = CanvasesInOrder(*w);
    // From the topmost canvas down; a canvas without a hit lets the point through to the next one.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject* hit = nullptr;
        HitWalk((*it)->Object(), screenPoint, hit);
        if (hit) return hit;
    }
    return nullptr;
}

void UI::PollInput(World& world) {
    Input* input = world.GetService<Input>();
    if (!input) return;
    // Copied: a handler may load a scene or change the input state.
    const std::vector<PointerEvent> events = input->PointerEvents();
    for (const PointerEvent& e : events)
        HandlePointer(e);
    // F11 switches a desktop window between fullscreen and windowed.
    if (!world.Headless() && input->GetKeyDown(Key::F11))
        if (auto* r = world.GetService<Renderer>()) r->ToggleFullscreen();
}

void UI::BeforeSceneLoad(World&) {
    // Held pointers are dropped without an OnPointerUp. A Drag or Up that still arrives for such a
    // press finds no entry and is ignored.
    pointers_.clear();
}

void UI::HandlePointer(const PointerEvent& e) {
    Vec2 p = ToScreenPoint(e.screen);
    auto held = pointers_.find(e.id);
    switch (e.kind) {
        case PointerEvent::Kind::Down: {
            if (held != pointers_.end()) {
                // Its Up was lost: end it where it last was, with no click (a press landing
                // on the same control must not click it).
                Held hd = held->second;
                pointers_.erase(held);
                PointerData d{e.id, hd.last, {}, hd.press};
                Deliver(hd.handler.TryGet(), "OnPointerUp",
                        [&](PointerHandler& ph) { ph.OnPointerUp(d); });
            }
            Component* h = HandlerFor(HitTest(p));
            // Stored even when nothing was hit; Deliver ignores the null handler. It must come
            // before OnPointerDown, whose handler may load a scene and so clear pointers_: storing
            // it afterwards would bring the old press back.
            pointers_[e.id] = Held{Handle<Component>(h), p, p};
            Deliver(h, "OnPointerDown", [&](PointerHandler& ph) {
                ph.OnPointerDown(PointerData{e.id, p, {}, p});
            });
            break;
        }
        case PointerEvent::Kind::Drag: {
            if (held == pointers_.end()) return;
            Held& hd = held->second;
            PointerData d{e.id, p, p - hd.last, hd.press};
            // Must precede Deliver: hd refers into pointers_, and a handler that loads a scene
            // clears that map. d is a separate value and stays valid.
            hd.last = p;
            Deliver(hd.handler.TryGet(), "OnDrag", [&](PointerHandler& ph) { ph.OnDrag(d); });
            break;
        }
        case PointerEvent::Kind::Up: {
            if (held == pointers_.end()) return;
            // A copy, because erase destroys the entry while its handler and positions are still
            // needed.
            Held hd = held->second;
            pointers_.erase(held);
            PointerData d{e.id, p, p - hd.last, hd.press};
            Component* h = hd.handler.TryGet();
            Deliver(h, "OnPointerUp", [&](PointerHandler& ph) { ph.OnPointerUp(d); });
            // A click needs the release to land on the handler that took the press, however far
            // the pointer strayed in between. The hit test runs after OnPointerUp, so a control
            // that hides itself there gets no click.
            if (h && HandlerFor(HitTest(p)) == h)
                Deliver(h, "OnPointerClick", [&](PointerHandler& ph) { ph.OnPointerClick(d); });
            break;
        }
    }
}

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>()
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    registry.Add<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    registry.Add<Image>()
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("preserveAspect", &Image::preserveAspect);
    registry.Add<Text>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget);
    registry.Add<Slider>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChangedObject", &Slider::onValueChangedObject)
        .Field("onValueChangedComponent", &Slider::onValueChangedComponent)
        .Field("onValueChangedOp", &Slider::onValueChangedOp);
    registry.Add<Toggle>()
        .Field("isOn", &Toggle::isOn_)
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChangedObject", &Toggle::onValueChangedObject)
        .Field("onValueChangedComponent", &Toggle::onValueChangedComponent)
        .Field("onValueChangedOp", &Toggle::onValueChangedOp);
    // Click is registered as an operation, so a UI event or a timeline signal can press the button
    // by name.
    registry.Add<Button>()
        .Field("interactable", &Button::interactable)
        .Field("onClickObject", &Button::onClickObject)
        .Field("onClickComponent", &Button::onClickComponent)
        .Field("onClickOp", &Button::onClickOp)
        .Op("Click", &Button::Click);
}

}  // namespace engine
