/*
 * Keeps a static item table and copies a run of its non-empty entries into the rows of UImas, from
 * which the text is joined. InvSys::Awake must fill both before TextboxInv::Start, which takes its
 * first window from row 1. A cursor move rebuilds the window from the table, marks the selected
 * row and shows the text and picture. ActiveInv works apart from this and just switches the window
 * object.
 */
#include "menus/inventory.h"

#include "platform/animation.h"
#include "platform/error.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

struct Stock {
    const char* name;
    int count;
};
// The table by id, from 1.
constexpr Stock kStock[InvSys::kItems - 1] = {
    {"heart", 1}, {"vesperkey", 2}, {"bottle", 3}, {"ghosttle", 4}, {"sword", 5},
    {"item1", 5}, {"item2", 5},     {"item3", 0},  {"item4", 5},    {"item5", 5},
    {"item6", 5}, {"item7", 0},     {"item8", 5},  {"item9", 5},
};

std::size_t Slot(int id) {
    if (id < 0 || id >= InvSys::kItems)
        throw engine::Error("InvSys: no item " + std::to_string(id));
    return static_cast<std::size_t>(id);
}

}  // namespace

void InvSys::ResetStatics() {
    Items = {};
    UImas = {};
    strings.clear();
}

void InvSys::Uitrace(int i, int j) {
    UImas = {};
    // Empty entries use no row: from i = 0 and j = 1 the starting stock gives rows 1 to 9 the ids
    // 1 to 7, 9 and 10, as id 8 has count 0.
    for (int k = i + 1; k < kItems && j < kRows; ++k) {
        if (k < 0 || Items[static_cast<std::size_t>(k)].count == 0) continue;
        if (j >= 0) UImas[static_cast<std::size_t>(j)] = Items[static_cast<std::size_t>(k)];
        ++j;
    }
}

void InvSys::Invupdate(int) {
    strings.clear();
    for (int row = 1; row < kRows; ++row)
        strings += UImas[static_cast<std::size_t>(row)].name + "\n";
}

void InvSys::AddItem(int x) {
    ++Items[Slot(x)].count;  // 255 wraps to 0, as the count is one byte
}

void InvSys::Awake() {
    Items = {};
    for (int id = 1; id < kItems; ++id) {
        const Stock& s = kStock[id - 1];
        Items[static_cast<std::size_t>(id)] = Item{id, s.name, static_cast<std::uint8_t>(s.count)};
    }
    Uitrace(0, 1);
    Invupdate(0);
}

void TextboxInv::Start() {
    TextArea = engine::Handle<engine::Text>(Object().GetComponent<engine::Text>());
    InvSys::Invupdate(0);
    _ImgObj = ImgObj;
    if (auto* o = ImgObj.TryGet())
        Img = engine::Handle<engine::Animator>(o->GetComponent<engine::Animator>());
    if (auto* t = TextArea.TryGet()) t->SetText(InvSys::strings);
    Updateops(1);
}

void TextboxInv::Show() {
    // Marks the row's copy, not the table; the window must be freshly built, or old marks would
    // stay.
    auto& row = InvSys::UImas[static_cast<std::size_t>(Seek1)];
    row.name = ">" + row.name;
    InvSys::Invupdate(0);
    if (auto* t = TextArea.TryGet()) t->SetText(InvSys::strings);
    if (auto* anim = Img.TryGet()) anim->SetInteger("id", row.id);
}

void TextboxInv::Updateops(int x) {
    // With x = 1 the window restarts at its present first item, which drops the old mark.
    InvSys::Uitrace(InvSys::UImas[1].id - x, 1);
    Show();
}

void TextboxInv::Update() {
    auto& input = engine::Input::Get();
    bool down = input.GetKeyDown(engine::Key::DownArrow);
    bool up = input.GetKeyDown(engine::Key::UpArrow);
    auto selectedId = [this] { return InvSys::UImas[static_cast<std::size_t>(Seek1)].id; };

    if (down && Seek1 == 8 && selectedId() == InvSys::kLastItem) return;
    if (up && Seek1 != 1) {
        --Seek1;
        Updateops(1);
    }
    if (down && Seek1 != 9) {
        ++Seek1;
        Updateops(1);
    }
    if (up && Seek1 == 1 && InvSys::UImas[1].id != 1) {
        ++Seek1;
        InvSys::Uitrace(InvSys::UImas[1].id - 2, 1);
        Show();
    }
    // Reaching row 9 scrolls at once and puts the cursor back on row 8, still on the same item: at
    // first, id 10 moves from row 9 to row 8.
    if (down && Seek1 == 9 && selectedId() < InvSys::kLastItem) {
        --Seek1;
        InvSys::Uitrace(InvSys::UImas[1].id, 1);
        Show();
    }
}

void ActiveInv::Update() {
    if (!engine::Input::Get().GetKeyDown(engine::Key::Tab)) return;
    if (auto* o = InventoryObject.TryGet()) o->SetActive(!Check);
    // Starts true, so the first Tab hides the window.
    Check = !Check;
}
