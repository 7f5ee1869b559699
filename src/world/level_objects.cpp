/*
 * Makes the level components known to the engine by name and checks objects already built from
 * them. The two Register functions hand types, fields and static reset functions to their
 * registries. CheckLevelObjects walks each root and its children with one shared Checker, which
 * gathers the messages in the order of the walk. The checks mirror what the components rely on at
 * run time, so a new required reference needs an entry in the registration and in CheckObject.
 */
#include "world/level_objects.h"

#include <algorithm>

#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "platform/statics.h"
#include "platform/tilemap.h"
#include "platform/world.h"
#include "state/event_saving_system.h"
#include "world/base_monster_class.h"
#include "world/bush_slime.h"
#include "world/hazards.h"
#include "world/interactables.h"
#include "world/monster_life.h"
#include "world/puzzles.h"
#include "world/scene_utilities.h"
#include "world/staged_enemy.h"
#include "world/walkers.h"

// Each Field call ties a text name to a member. Data refers to the text, so renaming a member
// should leave the string as it is.
void RegisterLevelObjectComponents(engine::ComponentRegistry& reg) {
    reg.Add<Totemon>().Field("key", &Totemon::key);
    reg.Add<Wall>()
        .Field("Num", &Wall::Num)
        .Field("Anim", &Wall::Anim)
        .Field("Wall1", &Wall::Wall1)
        .Field("Comm", &Wall::Comm);
    reg.Add<RosesEvent>()
        .Field("X", &RosesEvent::X)
        .Field("Num", &RosesEvent::Num)
        .Field("Symbol", &RosesEvent::Symbol)
        .Field("Comm", &RosesEvent::Comm)
        .Field("stains", &RosesEvent::stains);
    reg.Add<Leaver>().Field("On", &Leaver::On);
    reg.Add<Leavers_lvl3>()
        .Field("Obj1", &Leavers_lvl3::Obj1)
        .Field("Obj2", &Leavers_lvl3::Obj2)
        .Field("Tile", &Leavers_lvl3::Tile)
        .Field("NumScene", &Leavers_lvl3::NumScene);
    reg.Add<SpellButton>()
        .Field("SpellType", &SpellButton::SpellType)
        .Field("ActivateObj", &SpellButton::ActivateObj)
        .Field("CanBeOff", &SpellButton::CanBeOff)
        .Field("WhenOffDeactiveObj", &SpellButton::WhenOffDeactiveObj)
        .Field("preset", &SpellButton::preset);

    // This component and the next have no fields to fill in: they look up their animator and the
    // hero in Awake.
    reg.Add<chestopen>();
    reg.Add<Event_Heart_new>();
    reg.Add<Event_Heart>()
        .Field("heart", &Event_Heart::heart)
        .Field("Life", &Event_Heart::Life)
        .Field("check_col", &Event_Heart::check_col)
        .Field("check_enable", &Event_Heart::check_enable);
    reg.Add<EnableOnActivate>().Field("Objects", &EnableOnActivate::Objects);

    // Damage and HeroIsHere are changing state, with Damage driven by the trap's animation; Speed
    // and Dmg are tuning values.
    reg.Add<spikes>()
        .Field("Damage", &spikes::Damage)
        .Field("HeroIsHere", &spikes::HeroIsHere)
        .Field("Speed", &spikes::Speed)
        .Field("Dmg", &spikes::Dmg);
    reg.Add<DamageOnStep>().Field("Dmg", &DamageOnStep::Dmg);
    reg.Add<HpOnStep>().Field("hp", &HpOnStep::hp).Field("WithoutAlert", &HpOnStep::WithoutAlert);
    reg.Add<MonsterTrap>()
        .Field("Monsters", &MonsterTrap::Monsters)
        .Field("Objects", &MonsterTrap::Objects);
    reg.Add<AlertPlayerTrigger>().Field("on", &AlertPlayerTrigger::on);
    reg.Add<Bush>()
        .Field("HP", &Bush::HP)
        .Field("Dmg", &Bush::Dmg)
        .Field("Force", &Bush::Force)
        .Field("Bullet", &Bush::Bullet)
        .Field("MonsterLife", &Bush::MonsterLife);
    reg.Add<Slime>()
        .Field("HP", &Slime::HP)
        .Field("Force", &Slime::Force)
        .Field("JumpWait", &Slime::JumpWait)
        .Field("Bullet", &Slime::Bullet)
        .Field("MonsterLife", &Slime::MonsterLife);
    reg.Add<Penek>()
        .Field("Dmg", &Penek::Dmg)
        .Field("Force", &Penek::Force)
        .Field("MonsterLife", &Penek::MonsterLife);
    reg.Add<AngryPlant>()
        .Field("Attack", &AngryPlant::Attack)
        .Field("bullet", &AngryPlant::bullet)
        .Field("MonsterLife", &AngryPlant::MonsterLife);
    reg.Add<Ghost>().Field("Force", &Ghost::Force);
    reg.Add<RLEnemy>().Field("isTopDown", &RLEnemy::isTopDown);
    reg.Add<Attack>()
        .Field("Stage", &Attack::Stage)
        .Field("EnHp", &Attack::EnHp)
        .Field("Speed", &Attack::Speed)
        .Field("bullets", &Attack::bullets)
        .Field("enemy", &Attack::enemy)
        .Field("Door1", &Attack::Door1)
        .Field("Door2", &Attack::Door2)
        .Field("LifeObject", &Attack::LifeObject);
    // The Destroyed flag is not registered, so a vase starts out unbroken.
    reg.Add<Vase>().Field("treasure", &Vase::treasure).Field("light", &Vase::light);
}

void RegisterLevelObjectStatics() {
    using engine::StaticResets;
    // The functions are handed over here, not called. Static members belong to the class and
    // outlive its objects, so destroying the objects does not reset them.
    StaticResets::Register("Wall", Wall::ResetStatics);
    StaticResets::Register("RosesEvent", RosesEvent::ResetStatics);
    StaticResets::Register("Attack", Attack::ResetStatics);
}

namespace {

// Collects messages for CheckObject. It keeps references to both vectors, so they must outlive it;
// in CheckLevelObjects they do.
class Checker {
  public:
    Checker(const std::vector<int>& events, std::vector<std::string>& out)
        : events_(events), out_(out) {}

    // The other checks all report through here. A passed check leaves no trace, and a failed one
    // adds a line that begins with the object's path.
    void Need(const engine::GameObject& o, bool ok, const std::string& what) {
        if (!ok) out_.push_back("object '" + o.Path() + "': " + what);
    }
    template <class T>
    void Has(const engine::GameObject& o, const char* by) {
        // Looks at the object itself, not at its children or parent. T must provide kTypeName for
        // the message.
        Need(o, o.GetComponent<T>() != nullptr,
             std::string(by) + " needs a " + T::kTypeName + " on its object");
    }
    void Ref(const engine::GameObject& o, const engine::ObjectHandle& h, const char* field) {
        // Tests only that the handle is valid, not what the object behind it carries; Heart goes
        // that step further.
        Need(o, h.Valid(), std::string(field) + " is not set");
    }
    template <class T>
    void Ref(const engine::GameObject& o, const engine::Handle<T>& h, const char* field) {
        Need(o, h.Valid(), std::string(field) + " is not set");
    }
    // A heart reference: set, and carrying its MonsterLife.
    void Heart(const engine::GameObject& o, const engine::ObjectHandle& h) {
        // Valid() is tested first, so an unset handle is never followed to look for the component.
        Need(o, h.Valid() && h->GetComponent<::MonsterLife>(),
             "MonsterLife must be a heart object with a MonsterLife");
    }
    void Event(const engine::GameObject& o, int n, const char* field) {
        if (n < 0 || n >= EventSavingSystem::kEvents) {
            Need(o, false, std::string(field) + " " + std::to_string(n) + " is no event number");
            // Returning here keeps it to one message per number: -1 is reported as no event number
            // and not also as missing from the list.
            return;
        }
        Need(o, std::find(events_.begin(), events_.end(), n) != events_.end(),
             std::string(field) + " " + std::to_string(n) + " is not listed in events.json");
    }

  private:
    const std::vector<int>& events_;
    std::vector<std::string>& out_;
};

// The tests are separate ifs, not a chain, because one object may carry several of these
// components. The root is passed down unchanged, since the question whether this is a template is
// put to the root.
void CheckObject(Checker& c, const engine::GameObject& o, const engine::GameObject& root) {
    // Comm is registered as a field but not checked, so leaving it unset brings no message. The
    // same holds for Comm and stains of RosesEvent.
    if (auto* w = o.GetComponent<Wall>()) {
        c.Ref(o, w->Anim, "Wall.Anim");
        c.Ref(o, w->Wall1, "Wall.Wall1");
        c.Event(o, w->Num, "Wall.Num");
    }
    if (o.GetComponent<Totemon>()) {
        c.Has<engine::Animator>(o, "Totemon");
        c.Has<engine::SpriteRenderer>(o, "Totemon");
    }
    if (auto* r = o.GetComponent<RosesEvent>()) {
        c.Ref(o, r->Symbol, "RosesEvent.Symbol");
        c.Event(o, r->Num, "RosesEvent.Num");
    }
    if (o.GetComponent<Leaver>()) c.Has<engine::Animator>(o, "Leaver");
    if (auto* l = o.GetComponent<Leavers_lvl3>()) {
        c.Ref(o, l->Obj1, "Leavers_lvl3.Obj1");
        c.Ref(o, l->Obj2, "Leavers_lvl3.Obj2");
        c.Ref(o, l->Tile, "Leavers_lvl3.Tile");
        c.Event(o, l->NumScene, "Leavers_lvl3.NumScene");
    }
    if (auto* b = o.GetComponent<SpellButton>()) {
        // Both ends are included: 1 and 4 pass, 0 and 5 are reported.
        c.Need(o, b->SpellType >= 1 && b->SpellType <= 4, "SpellButton.SpellType must be 1 to 4");
        c.Has<engine::Animator>(o, "SpellButton");
    }
    if (o.GetComponent<chestopen>()) c.Has<engine::Animator>(o, "chestopen");
    if (o.GetComponent<Event_Heart_new>()) c.Has<engine::Animator>(o, "Event_Heart_new");
    // This shrine drives two animators through references, so the references are checked, where
    // Event_Heart_new needs an Animator on its own object.
    if (auto* h = o.GetComponent<Event_Heart>()) {
        c.Ref(o, h->heart, "Event_Heart.heart");
        c.Ref(o, h->Life, "Event_Heart.Life");
    }
    // Checked entry by entry: two unset entries give two messages, and an empty list gives none.
    if (auto* e = o.GetComponent<EnableOnActivate>())
        for (const auto& x : e->Objects)
            c.Ref(o, x, "EnableOnActivate.Objects entry");
    // An unset monster counts as died in MonsterTrap::Update, so the ambush could end without it.
    // The trap's Objects are not checked; SetShown skips a missing one.
    if (auto* t = o.GetComponent<MonsterTrap>())
        for (const auto& m : t->Monsters)
            c.Ref(o, m, "MonsterTrap.Monsters entry");
    // Vase::Break requires all three when the vase is hit. The Animator of spikes is not checked,
    // because spikes::Start does without one.
    if (o.GetComponent<Vase>()) {
        c.Has<engine::Animator>(o, "Vase");
        c.Has<engine::Collider>(o, "Vase");
        c.Has<engine::SpriteRenderer>(o, "Vase");
    }
    // The four components that Bush, Slime and Penek have in common; `who` names the monster in
    // the messages.
    auto body = [&](const char* who) {
        c.Has<engine::Animator>(o, who);
        c.Has<engine::Collider>(o, who);
        c.Has<engine::Rigidbody2D>(o, who);
        c.Has<engine::SpriteRenderer>(o, who);
    };
    if (auto* b = o.GetComponent<Bush>()) {
        body("Bush");
        c.Has<State>(o, "Bush");
        c.Heart(o, b->MonsterLife);
        c.Ref(o, b->Bullet, "Bush.Bullet");
    }
    if (auto* s = o.GetComponent<Slime>()) {
        body("Slime");
        c.Heart(o, s->MonsterLife);
        c.Ref(o, s->Bullet, "Slime.Bullet");
    }
    if (auto* p = o.GetComponent<Penek>()) {
        body("Penek");
        // Asked for on top of the general Collider in body, because here the collider has to be a
        // box.
        c.Has<engine::BoxCollider2D>(o, "Penek");
        c.Heart(o, p->MonsterLife);
    }
    if (auto* a = o.GetComponent<AngryPlant>()) {
        c.Has<engine::Animator>(o, "AngryPlant");
        c.Heart(o, a->MonsterLife);
        c.Ref(o, a->bullet, "AngryPlant.bullet");
    }
    if (o.GetComponent<RLEnemy>()) {
        c.Has<engine::SpriteRenderer>(o, "RLEnemy");
        c.Has<engine::BoxCollider2D>(o, "RLEnemy");
        // Templates are placed in scenes, whose tile map is checked there.
        if (!root.IsTemplate()) {
            bool found = false;
            // One match anywhere in the world is enough; it need not be related to this object. An
            // object that is no longer alive, or has the name but no tile map collider, does not
            // count.
            for (const auto& x : o.GetWorld().AllObjects())
                found |= x->Alive() && x->Name() == "solidmiddle" &&
                         x->GetComponent<engine::TilemapCollider2D>() != nullptr;
            c.Need(o, found, "RLEnemy needs an object 'solidmiddle' with a TilemapCollider2D");
        }
    }
    if (auto* a = o.GetComponent<Attack>()) {
        // The size and the entries are checked separately: three entries with one unset give two
        // messages, and entries beyond the fourth must be set as well.
        c.Need(o, a->bullets.size() >= 4, "Attack.bullets needs 4 templates (elements 0 to 3)");
        for (const auto& b : a->bullets)
            c.Ref(o, b, "Attack.bullets entry");
        c.Ref(o, a->enemy, "Attack.enemy");
        // An unset enemy has already been reported by Ref, so its components are looked at only
        // when it exists. Passing *e makes the message name the enemy's path instead of this
        // object's.
        if (auto* e = a->enemy.TryGet()) {
            c.Has<engine::Animator>(*e, "Attack.enemy");
            c.Has<engine::SpriteRenderer>(*e, "Attack.enemy");
        }
    }
    // Children are checked even when this object has none of the components above.
    for (auto* child : o.Children())
        CheckObject(c, *child, root);
}

}  // namespace

// The roots must not be null, as each is dereferenced. listedEvents holds the numbers that count
// as known, and an empty result means that no check failed.
std::vector<std::string> CheckLevelObjects(const std::vector<engine::GameObject*>& roots,
                                           const std::vector<int>& listedEvents) {
    std::vector<std::string> out;
    Checker c(listedEvents, out);
    for (auto* r : roots)
        CheckObject(c, *r, *r);
    return out;
}
