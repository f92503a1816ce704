// A field the player types into: tapped, it takes the text focus (the keyboard opens), shows a blinking caret,
// and takes typed text, paste from the clipboard and the editing keys; Ctrl+A selects the whole text, shown under a
// highlight, and what is typed next replaces it. What may be typed follows its content type
// and its character limit; one line or several. It raises onValueChanged on every change, onSubmit on Enter in a
// single-line field, and onEndEdit when editing ends. Its text shows in a text graphic, with a placeholder graphic
// shown while it is empty.
#pragma once

#include <string>

#include "base/Enum.h"
#include "engine/scene/Event.h"
#include "engine/ui/NamedCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Image;

enum class ContentType { Standard, Integer, Alphanumeric, Name };

constexpr auto EnumNames(ContentType) {
    return std::to_array<base::EnumEntry<ContentType>>({{ContentType::Standard, "standard"},
                                                        {ContentType::Integer, "integer"},
                                                        {ContentType::Alphanumeric, "alphanumeric"},
                                                        {ContentType::Name, "name"}});
}

class InputField : public Selectable, public ClickHandler, public TextFocusHandler {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& Text() const { return text; }
    // Replaces the text, kept to the content type and the limit, and tells onValueChanged.
    void SetText(std::string_view value);
    void SetTextQuietly(std::string_view value);
    bool IsEditing() const { return editing; }
    // Byte offset of the caret in the text.
    std::size_t Caret() const { return caret; }
    // Whether the whole text is selected, to be replaced by what is typed next.
    bool AllSelected() const { return allSelected; }
    void SetContentType(ContentType value) { contentType = value; }
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value) { characterLimit = value; }
    void SetMultiLine(bool value) { multiLine = value; }

    // Starts and ends editing, as a tap on the field and a tap elsewhere do.
    void Focus();
    void Unfocus();

    void OnPointerClick(PointerData& data) override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(const KeyEvent& key) override;
    void OnFocusLost() override;

    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Inserts what the content type and the limit let through at the caret; true when anything went in.
    bool Insert(std::string_view utf8);
    bool Accepts(char32_t character, std::size_t at, const std::string& into) const;
    void EraseBefore();
    void EraseAfter();
    void Changed();
    void Show();
    void PlaceCaret();
    void PlaceSelection();
    // Drops a selection of the whole text; true when there was one, which the text then loses.
    bool TakeSelection();
    void Deselect();

    std::string text;
    Ref<Graphic> textGraphic;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    // In characters; 0 for none.
    int characterLimit = 0;
    bool multiLine = false;
    Color caretColor{0.165f, 0.106f, 0.239f, 1};
    float caretWidth = 3;
    // Seconds the caret stays shown, then hidden.
    float caretBlink = 0.5f;
    NamedCalls submitCalls;

    bool editing = false;
    std::size_t caret = 0;
    Ref<Image> caretImage;
    bool allSelected = false;
    Ref<Image> selectionImage;
    Color selectionColor{0.071f, 0.710f, 0.788f, 0.35f};
    double blinkStarted = 0;
};

}  // namespace engine::ui
