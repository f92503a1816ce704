/*
 * Edits one UTF-8 string in response to taps, typed text and keys, and keeps the graphics that
 * show it in step. Text from typing, pasting and SetText goes through Insert, which filters it
 * character by character with Accepts. Edits by the player end in Changed, which refreshes the
 * display through Show and then raises onValueChanged. The caret is a byte offset, so the code
 * that steps it moves by whole characters, and a selection covers the whole text or nothing. Focus
 * opens an edit and OnFocusLost closes it; text and key events outside one are ignored.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <utility>

#include "engine/host/Host.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WidgetText.h"

namespace engine::ui {

namespace {

const bool registered = RegisterComponent<InputField>("InputField");

// UTF-8 continuation bytes have the form 10xxxxxx, so a byte that fails this test starts a
// character.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point starting at text[at], and how many bytes it takes; a broken sequence reads as one byte.
std::pair<char32_t, std::size_t> Decode(std::string_view text, std::size_t at) {
    // The caller must pass an offset below text.size(), as Insert's loop and Next both ensure.
    const auto first = static_cast<unsigned char>(text[at]);
    const std::size_t length = first < 0x80           ? 1
                               : (first >> 5) == 0x6  ? 2
                               : (first >> 4) == 0xE  ? 3
                               : (first >> 3) == 0x1E ? 4
                                                      : 0;
    // A stray continuation byte gives length 0, and a sequence cut off by the end of the text must
    // not be read past it. Returning one byte lets the caller move on rather than stall.
    if (length == 0 || at + length > text.size()) {
        return {0xFFFD, 1};
    }
    // The mask strips the length bits from the first byte, and each later byte adds six bits. For
    // C3 A9 the length is 2, so C3 & 1F gives 3, and (3 << 6) | 29 gives E9, which is é.
    char32_t code = length == 1 ? first : first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(next)) {
            return {0xFFFD, 1};
        }
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length};
}

std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if (!IsContinuation(static_cast<unsigned char>(c))) {
            ++count;
        }
    }
    return count;
}

// Steps back one byte, then over continuation bytes to the start of the character. In "aé", three
// bytes long, offset 3 goes to 2, which is a continuation byte, and so to 1.
std::size_t Previous(std::string_view text, std::size_t at) {
    if (at == 0) {
        return 0;
    }
    --at;
    while (at > 0 && IsContinuation(static_cast<unsigned char>(text[at]))) {
        --at;
    }
    return at;
}

std::size_t Next(std::string_view text, std::size_t at) {
    return at >= text.size() ? text.size() : at + Decode(text, at).second;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
// Letters beyond ASCII are taken as letters: names are written in every script.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || c >= 0xC0;
}

}  // namespace

// Compares the text after filtering, not the value passed in, so a value that filters down to the
// current text raises nothing.
void InputField::SetText(std::string_view value) {
    const std::string before = text;
    SetTextQuietly(value);
    if (text != before) {
        onValueChanged.Raise(text);
    }
}

// Empties the text first so that Insert judges the value from offset 0 and the old characters
// don't count towards the limit. Characters the field refuses are left out rather than failing the
// whole value.
void InputField::SetTextQuietly(std::string_view value) {
    allSelected = false;
    text.clear();
    caret = 0;
    Insert(value);
    caret = text.size();
    Show();
}

// Judges one character against the text it would join, where at is the byte offset it would take.
// It changes nothing, so Insert must ask again for each character as the text grows.
bool InputField::Accepts(char32_t character, std::size_t at, const std::string& into) const {
    if (character == '\n') {
        return multiLine && contentType == ContentType::Standard;
    }
    if (character < 0x20 || character == 0x7F) {
        return false;
    }
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::Integer:
            // A minus sign goes in only at the very front, and only when the text doesn't already
            // start with one.
            return IsDigit(character) || (character == '-' && at == 0 && (into.empty() || into.front() != '-'));
        case ContentType::Alphanumeric: return IsAsciiLetter(character) || IsDigit(character);
        case ContentType::Name: {
            const char before = at > 0 ? into[at - 1] : ' ';
            if (character == ' ') {
                // No leading or doubled spaces.
                return at > 0 && before != ' ' && (at >= into.size() || into[at] != ' ');
            }
            return IsLetter(character) || ((character == '\'' || character == '-') && at > 0 && before != ' ');
        }
    }
    return false;
}

// Skips refused characters but stops at the limit: pasting "1a2" into an empty Integer field gives
// "12", and with a limit of 5, "abc" followed by "defg" becomes "abcde". It neither refreshes the
// display nor raises an event; that is left to the caller.
bool InputField::Insert(std::string_view utf8) {
    bool inserted = false;
    std::size_t count = CountCharacters(text);
    for (std::size_t at = 0; at < utf8.size();) {
        auto [character, length] = Decode(utf8, at);
        std::string piece(utf8.substr(at, length));
        at += length;
        // Dropping the carriage return turns a pasted CR LF line ending into a single newline.
        if (character == '\r') {
            continue;
        }
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        if (!Accepts(character, caret, text)) {
            continue;
        }
        // Names take a capital at the start of each word.
        if (contentType == ContentType::Name && character >= 'a' && character <= 'z' &&
            (caret == 0 || text[caret - 1] == ' ' || text[caret - 1] == '-')) {
            // Only ASCII letters get here, so the piece is one byte and its length stays the same.
            // "anne-marie lee" becomes "Anne-Marie Lee", while the letter after an apostrophe
            // keeps its case.
            piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
        }
        text.insert(caret, piece);
        caret += piece.size();
        ++count;
        inserted = true;
    }
    return inserted;
}

// A selection is what gets erased when there is one; otherwise the whole character before the
// caret goes, however many bytes it takes. At the start of the text nothing changes and no event
// is raised.
void InputField::EraseBefore() {
    if (TakeSelection()) {
        Changed();
        return;
    }
    if (caret == 0) {
        return;
    }
    const std::size_t from = Previous(text, caret);
    text.erase(from, caret - from);
    caret = from;
    Changed();
}

void InputField::EraseAfter() {
    if (TakeSelection()) {
        Changed();
        return;
    }
    if (caret >= text.size()) {
        return;
    }
    text.erase(caret, Next(text, caret) - caret);
    Changed();
}

// The display is refreshed before the event, so listeners find the graphics already matching the
// text.
void InputField::Changed() {
    Show();
    onValueChanged.Raise(text);
}

// The text graphic must receive the new text before the caret and the highlight are placed, since
// both are measured from that graphic. Restarting the blink keeps the caret visible just after an
// edit.
void InputField::Show() {
    if (Graphic* shown = textGraphic.Get()) {
        // What the player types shows as typed, never as markup.
        if (auto* plain = dynamic_cast<engine::ui::Text*>(shown)) {
            plain->SetRichText(false);
        }
        SetTextOf(*shown, text);
    }
    if (Graphic* hint = placeholder.Get()) {
        hint->SetEnabled(text.empty());
    }
    blinkStarted = World::CurrentOrNull() != nullptr ? GetWorld().GetTime().realTime : 0;
    PlaceCaret();
    PlaceSelection();
}

// Leaves the display and the event to its callers, which follow a true result with Changed.
bool InputField::TakeSelection() {
    if (!allSelected) {
        return false;
    }
    Deselect();
    text.clear();
    caret = 0;
    return true;
}

void InputField::Deselect() {
    allSelected = false;
    PlaceSelection();
}

void InputField::PlaceSelection() {
    const Graphic* graphic = textGraphic.Get();
    const bool shown = allSelected && editing && graphic != nullptr;
    // The highlight is created the first time it is needed and afterwards only shown or hidden. It
    // is a child of the text graphic, so it shares the space in which the caret places are
    // measured, and it is no raycast target, so it takes no taps.
    if (shown && !selectionImage) {
        Object& holder = Object::Create("Selection", &textGraphic->GetObject());
        auto& image = holder.AddComponent<Image>();
        image.SetColor(selectionColor);
        image.SetRaycastTarget(false);
        selectionImage = &image;
    }
    Image* highlight = selectionImage.Get();
    if (highlight == nullptr) {
        return;
    }
    highlight->SetEnabled(shown);
    if (!shown) {
        return;
    }
    // One line: from the first character to the last; several: the lines' whole width.
    const CaretPlace first = CaretOf(*graphic, 0);
    const CaretPlace last = CaretOf(*graphic, text.size());
    const Rect parent = graphic->GetTransform().LocalRect();
    const bool oneLine = first.foot.y == last.foot.y;
    const float left = oneLine ? first.foot.x : parent.x;
    const float right = oneLine ? last.foot.x : parent.XMax();
    const float bottom = std::min(first.foot.y, last.foot.y);
    const float top = std::max(first.foot.y + first.height, last.foot.y + last.height);
    Transform& transform = highlight->GetTransform();
    transform.SetPivot({0.5f, 0.5f});
    transform.SetSizeDelta({right - left, top - bottom});
    // The pivot is in the middle, so the position is the middle of the span, taken from the centre
    // of the text's rectangle. A line from 10 to 50 gives a width of 40 centred on 30.
    transform.SetAnchoredPosition(Vec2{(left + right) / 2, (bottom + top) / 2} - parent.Center());
}

void InputField::PlaceCaret() {
    Image* shownCaret = caretImage.Get();
    if (shownCaret == nullptr) {
        return;
    }
    shownCaret->SetEnabled(editing);
    if (!editing) {
        return;
    }
    const Graphic* graphic = textGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    const CaretPlace place = CaretOf(*graphic, caret);
    const Rect parent = graphic->GetTransform().LocalRect();
    Transform& transform = shownCaret->GetTransform();
    // With the pivot at the middle of the bottom edge, the anchored position is the caret's foot
    // and its height grows upwards from there.
    transform.SetPivot({0.5f, 0});
    transform.SetSizeDelta({caretWidth, place.height});
    transform.SetAnchoredPosition(place.foot - parent.Center());
}

// Does nothing while already editing, so a second tap neither moves the caret to the end nor takes
// the focus again. Without a UiSystem the field still enters editing.
void InputField::Focus() {
    if (!IsActiveAndEnabled() || !IsInteractable() || editing) {
        return;
    }
    UiSystem* ui = UiSystem::CurrentOrNull();
    editing = true;
    caret = text.size();
    if (!caretImage && textGraphic) {
        Object& holder = Object::Create("Caret", &textGraphic->GetObject());
        auto& image = holder.AddComponent<Image>();
        image.SetColor(caretColor);
        image.SetRaycastTarget(false);
        caretImage = &image;
    }
    Show();
    if (ui != nullptr) {
        ui->Events().SetTextFocus(this);
    }
}

void InputField::Unfocus() {
    if (!editing) {
        return;
    }
    // When this field holds the text focus, giving it up leads back to OnFocusLost; otherwise that
    // is called directly. Either way the edit is closed in one place.
    UiSystem* ui = UiSystem::CurrentOrNull();
    if (ui != nullptr && ui->Events().TextFocus() == this) {
        ui->Events().SetTextFocus(nullptr);  // calls OnFocusLost
    } else {
        OnFocusLost();
    }
}

// The editing check makes onEndEdit fire once per edit. The state is cleared before the event, so
// a listener that asks IsEditing gets false.
void InputField::OnFocusLost() {
    if (!editing) {
        return;
    }
    editing = false;
    allSelected = false;
    PlaceCaret();
    PlaceSelection();
    onEndEdit.Raise(text);
}

void InputField::OnPointerClick(PointerData& data) {
    if (!IsInteractable()) {
        return;
    }
    // Focus has to come first, because it puts the caret at the end of the text; the tapped
    // position then replaces that.
    Focus();
    Deselect();
    // A tap inside the text puts the caret there.
    if (const Graphic* shown = textGraphic.Get()) {
        const Vec2 local = shown->GetTransform().WorldToLocal().Apply(data.position);
        caret = std::min(IndexNear(*shown, local), text.size());
        PlaceCaret();
    }
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!editing) {
        return;
    }
    if (allSelected) {
        // What is typed over the selection replaces it; what the field refuses leaves it as it was.
        std::string before = std::exchange(text, {});
        // With the text emptied, Insert checks the input as if the field were blank, so with a
        // limit of 3 and "abc" selected, typing "d" gives "d". If "x" is typed over a selected
        // "12" in an Integer field, the text, caret and selection all stay.
        const std::size_t caretBefore = std::exchange(caret, 0);
        if (Insert(utf8)) {
            Deselect();
            Changed();
        } else {
            text = std::move(before);
            caret = caretBefore;
        }
        return;
    }
    if (Insert(utf8)) {
        Changed();
    }
}

void InputField::OnKey(const KeyEvent& key) {
    if (!editing || !key.down) {
        return;
    }
    Host& host = GetWorld().GetHost();
    const bool command = key.modifiers.ctrl;
    // Cases that break go on to restart the blink and place the caret and highlight again; those
    // that return have no need of that step.
    switch (key.key) {
        case Key::Backspace: EraseBefore(); break;
        case Key::Delete: EraseAfter(); break;
        // An arrow moves off a selection to its start or its end.
        case Key::Left: caret = std::exchange(allSelected, false) ? 0 : Previous(text, caret); break;
        case Key::Right: caret = std::exchange(allSelected, false) ? text.size() : Next(text, caret); break;
        case Key::Home:
            allSelected = false;
            caret = 0;
            break;
        case Key::End:
            allSelected = false;
            caret = text.size();
            break;
        case Key::Enter:
            // Ctrl+Enter submits even in a multi-line field.
            if (multiLine && !command) {
                OnTextInput("\n");
            } else {
                // Submit listeners run while the field is still editing; onEndEdit follows from
                // Unfocus.
                RaiseAndCall(GetObject(), onSubmit, submitCalls, text);
                Unfocus();
            }
            return;
        case Key::Escape: Unfocus(); return;
        case Key::Tab: break;
        case Key::V:
            if (command) {
                // Pasting takes the same route as typing, so it is filtered, limited and replaces
                // a selection in the same way.
                OnTextInput(host.Clipboard());
            }
            return;
        case Key::C:
            if (command) {
                host.SetClipboard(text);
            }
            return;
        case Key::X:
            if (command) {
                host.SetClipboard(text);
                allSelected = false;
                text.clear();
                caret = 0;
                Changed();
            }
            return;
        case Key::A:
            if (command) {
                // Empty text can't be selected, so no highlight is shown for it.
                allSelected = !text.empty();
                caret = text.size();
            }
            break;
    }
    blinkStarted = GetWorld().GetTime().realTime;
    PlaceCaret();
    PlaceSelection();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Placing the caret and inserting at it both need an offset within the text, so it is clamped
    // before Show uses it.
    caret = std::min(caret, text.size());
    Show();
}

void InputField::OnDisable() {
    // A field disabled in the middle of an edit still closes it and raises onEndEdit.
    Unfocus();
    Selectable::OnDisable();
}

// Shows the caret in even intervals since the last restart and hides it in odd ones. With
// caretBlink at 0.5, 0.7 seconds gives floor(1.4) = 1, hidden, and 1.2 seconds gives 2, shown. A
// caretBlink of 0 or less turns blinking off and keeps out the division by zero.
void InputField::Update() {
    Image* shownCaret = caretImage.Get();
    if (!editing || shownCaret == nullptr || caretBlink <= 0) {
        return;
    }
    const double since = GetWorld().GetTime().realTime - blinkStarted;
    const bool visible = static_cast<long long>(std::floor(since / caretBlink)) % 2 == 0;
    shownCaret->SetEnabled(visible);
}

// The editing state, caret and selection are not bound; they belong to the running edit.
void InputField::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Add("text", text)
        .Add("textGraphic", textGraphic)
        .Add("placeholder", placeholder)
        .Add("contentType", contentType)
        .Add("characterLimit", characterLimit)
        .Add("multiLine", multiLine)
        .Add("caretColor", caretColor)
        .Add("caretWidth", caretWidth)
        .Add("caretBlink", caretBlink)
        .Add("selectionColor", selectionColor);
    BindCalls(fields, "onSubmit", submitCalls);
    fields.Method("Focus", [this] { Focus(); });
}

}  // namespace engine::ui
