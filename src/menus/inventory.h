// The keyboard inventory window: a fixed table of item slots, up to nine non-empty items listed
// with a ">" cursor moved by the arrow keys, the selected item's picture, and Tab to show or
// hide the window. Nothing else in the game reads or fills it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/handle.h"
#include "platform/object.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

struct InvItem {
    int id = 0;
    std::string name;
    std::uint8_t count = 0;
};

class InvSys : public engine::Component {
  public:
    ENGINE_COMPONENT(InvSys)

    using Item = InvItem;

    static constexpr int kItems = 15;
    static constexpr int kRows = 10;  // row 0 stays empty
    static constexpr int kLastItem = kItems - 1;

    inline static std::array<Item, kItems> Items{};
    inline static std::array<Item, kRows> UImas{};
    inline static std::string strings;

    // The window from the table entry after `i` on, into rows j, j + 1, ...
    static void Uitrace(int i, int j);
    // The window's text from rows 1 to 9.
    static void Invupdate(int);
    static void AddItem(int x);

    static void ResetStatics();

    void Awake() override;
};

class TextboxInv : public engine::Component {
  public:
    ENGINE_COMPONENT(TextboxInv)

    engine::ObjectHandle ImgObj;
    inline static engine::ObjectHandle _ImgObj;

    void Updateops(int x);
    int SelectedRow() const { return Seek1; }

    static void ResetStatics() { _ImgObj.Reset(); }

    void Start() override;
    void Update() override;

  private:
    // Marks the selected row, rebuilds the text, shows it and the selected item's picture.
    void Show();
    engine::Handle<engine::Text> TextArea;
    engine::Handle<engine::Animator> Img;
    int Seek1 = 1;
};

class ActiveInv : public engine::Component {
  public:
    ENGINE_COMPONENT(ActiveInv)

    engine::ObjectHandle InventoryObject;

    void Update() override;

  private:
    bool Check = true;
};
