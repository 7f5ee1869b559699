/*
 * Small scene components driven by the engine's start, update, enable and trigger callbacks. They
 * share no state with one another; the objects they change are reached through handles set on the
 * component or looked up by tag. Delays run as coroutines. CatDissapear has the most involved
 * flow: its trigger callbacks start Port or Port2, and its two flags make these alternate without
 * overlapping.
 */
#include "world/scene_utilities.h"

#include <cmath>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/drawn_motion.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"

using engine::GameObject;

void ChangeOrder::ChangeLayerOrder(engine::SpriteRenderer& rend, const GameObject& obj,
                                   const GameObject& hero) {
    rend.sortingOrder = obj.Position().y > hero.Position().y ? kAbove : kBelow;
}

void ChangeOrderOnly::Update() {
    // Looked up again whenever the handle is not valid, so a hero who appears late or is replaced
    // is still found.
    if (!hero_.Valid()) hero_ = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    auto* rend = Object().GetComponent<engine::SpriteRenderer>();
    const GameObject* hero = hero_.TryGet();
    if (!rend || !hero) return;
    // Equal heights count as not above and take y.
    rend->sortingOrder = Object().Position().y > hero->Position().y ? x : y;
}

void DeactiveOnKill::Update() {
    for (auto& s : States)
        if (auto* state = s.TryGet(); state && !state->dead) return;
    ObjectDeactive->SetActive(false);
}

void DisableOnEnable::OnEnable() {
    // A return visit may have removed the object already (a gate opened for good).
    if (auto* o = ObjectDis.TryGet()) o->SetActive(false);
}

void DisableOnEnable::OnDisable() {
    if (!EnableOnDisable) return;
    // At a scene's end the object may already be gone.
    if (auto* o = ObjectDis.TryGet()) o->SetActive(true);
}

// For example, 1920 x 1080 becomes 1280 x 720, and a side of 2000 becomes 1333.
engine::Resolution DynamicRess::Reduced(engine::Resolution screen) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return {static_cast<int>(std::nearbyint(screen.width / 1.5)),
            static_cast<int>(std::nearbyint(screen.height / 1.5))};
}

void DynamicRess::Start() {
    if (!engine::Application::IsMobilePlatform()) return;
    auto& app = engine::Application::Get();
    engine::Resolution r = Reduced(app.ScreenResolution());
    app.SetResolution(r.width, r.height, true);
}

// The list is taken once, so objects tagged later are not managed. Holding handles lets Update
// show an object again after hiding it.
void LODDistance::Start() {
    for (GameObject* o : GetWorld().FindAllWithTag("fov"))
        fovObjects.emplace_back(o);
}

void LODDistance::Update() {
    timer += static_cast<float>(GetWorld().Time().deltaTime);
    // The check runs on the first frame past the period: with frames of 0.2 s, on the third, at
    // 0.6 s. The excess is dropped when the timer returns to zero.
    if (timer <= kPeriod) return;
    const engine::Vec2 here = Object().Position().XY();
    for (auto& h : fovObjects) {
        // A destroyed one is skipped; the others are still handled.
        GameObject* o = h.TryGet();
        if (!o) continue;
        // An object exactly at Dis stays shown.
        o->SetActive(engine::Distance(o->Position().XY(), here) <= Dis);
    }
    timer = 0;
}

void StopAnimationOnEnable::OnEnable() {
    Anim->SetSpeed(0);
    // Without the timer, nothing in this component sets the speed back.
    if (WithTimer) StartCoroutine(Wait());
}

engine::Seq StopAnimationOnEnable::Wait() {
    co_await engine::WaitForSeconds{Time};
    // Playback resumes at speed 1, whatever it was before the freeze.
    Anim->SetSpeed(1);
    Object().SetActive(false);
}

void WaitDelete::Start() {
    StartCoroutine(WaitDeleteTimer());
}

engine::Seq WaitDelete::WaitDeleteTimer() {
    co_await engine::WaitForSeconds{time};
    GetWorld().Destroy(Object());
}

void SpeedAnimation::SetAll(float speed) {
    for (auto& a : Animators)
        if (auto* anim = a.TryGet()) anim->SetSpeed(speed);
}

void SpeedAnimation::OnEnable() {
    SetAll(OnSpeed);
}

void SpeedAnimation::OnDisable() {
    SetAll(OffSpeed);
}

void trackHP::Update() {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    // As drawn: a bar placed from the physics position would trail its moving owner.
    sld->Object().RequireComponent<engine::RectTransform>().SetScreenPosition(
        engine::DrawnScreenPoint(*cam, Object()));
}

void LampOnStep::Awake() {
    if (auto* lamp = Lamp.TryGet())
        anim = engine::Handle<engine::Animator>(lamp->GetComponent<engine::Animator>());
}

void LampOnStep::OnTriggerEnter(engine::Collider& other) {
    // Reacts to entering only; stepping off leaves the lamp as it is. With on false, the step
    // turns the flag off instead.
    if (other.Object().CompareTag("Player")) anim->SetBool("On", on);
}

void Lampon::Awake() {
    lamp = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
    lamp->SetBool("on", true);
}

void wakeup::Update() {
    if (!engine::Input::Get().AnyKey()) return;
    s1->sortingOrder = 0;
    s2->sortingOrder = 7;
    // Removing itself makes this a one-time change: later keys no longer touch the two orders.
    GetWorld().RemoveComponent(*this);
}

void ShowOnAnyKey::Update() {
    // The frame that completes the delay still returns here, so a press in it is ignored. With
    // delay 1 and frames of 0.25 s, the fifth frame is the first to look at input.
    if (waited < delay) {
        waited += static_cast<float>(GetWorld().Time().deltaTime);
        return;
    }
    if (!engine::Input::Get().AnyKeyDown()) return;
    if (auto* o = obj.TryGet()) o->SetActive(true);
    GetWorld().RemoveComponent(*this);
}

// The larger offset picks the axis: (2, 1) gives 3 and (-2, 1) gives 1. Ties go to the vertical
// axis, so (1, 1) gives 2, and (0, 0) falls through to 4.
int Cat360::SideOf(float x, float y) {
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? 3 : 1;
    return y > 0 ? 2 : 4;
}

void Cat360::Awake() {
    Player = engine::ObjectHandle(GetWorld().FindWithTag("Player"));
    Anim = engine::Handle<engine::Animator>(Object().GetComponent<engine::Animator>());
}

void Cat360::Update() {
    engine::Vec3 hero = Player->Position();
    engine::Vec3 cat = Object().Position();
    x = hero.x - cat.x;
    y = hero.y - cat.y;
    Anim->SetInteger("Side", SideOf(x, y));
}

// The collider argument can only switch the box on; false leaves it unchanged. Port2 relies on
// this to hide the sprite first and switch the box off half a second later.
void CatDissapear::SetCatParts(bool collider, bool sprite) {
    GameObject& cat = CatObj.Get();
    if (collider)
        if (auto* box = cat.GetComponent<engine::BoxCollider2D>()) box->SetEnabled(true);
    if (auto* rend = cat.GetComponent<engine::SpriteRenderer>()) rend->SetEnabled(sprite);
}

void CatDissapear::Start() {
    if (auto* rend = CatObj->GetComponent<engine::SpriteRenderer>()) rend->SetEnabled(false);
}

void CatDissapear::ComeOut(engine::Collider& other) {
    if (!other.Object().CompareTag("Player") || !cantp || here) return;
    // Cleared before the coroutine starts, so further enter or stay calls cannot start a second
    // Port.
    cantp = false;
    StartCoroutine(Port());
}

void CatDissapear::OnTriggerEnter(engine::Collider& other) {
    ComeOut(other);
}

void CatDissapear::OnTriggerStay(engine::Collider& other) {
    // Staying counts as well as entering, so a hero who walked in while a sequence was still
    // running brings the cat out once cantp is true again.
    ComeOut(other);
}

void CatDissapear::OnTriggerExit(engine::Collider& other) {
    // The cat goes in only when it is fully out and the previous sequence has ended.
    if (!other.Object().CompareTag("Player") || !cantp || !here) return;
    cantp = false;
    StartCoroutine(Port2());
}

// Counted from the start: the cat shows at 1 s, the portal closes and here turns true at 1.5 s,
// and the next sequence may begin at 4.5 s.
engine::Seq CatDissapear::Port() {
    Cat->SetBool("Disappear", false);
    Portal->SetBool("Open", true);
    co_await engine::WaitForSeconds{1};
    Cat->SetBool("Appear", true);
    SetCatParts(true, true);
    co_await engine::WaitForSeconds{0.5f};
    Portal->SetBool("Open", false);
    here = true;
    co_await engine::WaitForSeconds{3};
    cantp = true;
}

engine::Seq CatDissapear::Port2() {
    Cat->SetBool("Appear", false);
    Portal->SetBool("Open", true);
    co_await engine::WaitForSeconds{1};
    Cat->SetBool("Disappear", true);
    SetCatParts(false, false);
    co_await engine::WaitForSeconds{0.5f};
    if (auto* box = CatObj->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    Portal->SetBool("Open", false);
    // Set before the last wait, but ComeOut also needs cantp, so the cat cannot return during
    // these 3 s.
    here = false;
    co_await engine::WaitForSeconds{3};
    cantp = true;
}
