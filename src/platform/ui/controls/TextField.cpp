/*
 * Edits one line of UTF-8 text with a caret, a selection, an optional mask and a length limit. The
 * selection runs between anchor_ and caret_, byte offsets into value_ that are equal when nothing
 * is selected. Typed text and deletions go through InsertText, values set from code through
 * Assign, and both end in Changed, which refreshes the field and reports. The nested Input draws
 * and hit-tests the displayed text, so offsets pass through DisplayOffset and ValueOffset on the
 * way between the two. Key and text events arrive in ExecuteDefaultAction, pointer events in the
 * callbacks set up by the constructor.
 */
#include "platform/ui/controls/TextField.h"

#include <algorithm>
#include <limits>

#include "platform/core/Text.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextContent.h"

namespace quorvel::ui {
namespace {

constexpr double BlinkSeconds = 0.5;
constexpr float CaretWidth = 1;

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so the top two bits tell them
// apart.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Steps over one whole code point: in "é", two bytes long, offset 0 gives 2. At or past the end it
// stays at the end.
std::size_t NextBoundary(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    for (++i; i < s.size() && IsContinuation(s[i]); ++i) {
    }
    return i;
}

std::size_t PreviousBoundary(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    for (--i; i > 0 && IsContinuation(s[i]); --i) {
    }
    return i;
}

// Each code point has exactly one byte that is not a continuation, so counting those counts
// characters: "aé" is three bytes but gives 2.
std::size_t CodePoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

std::string EncodeUtf8(char32_t c) {
    std::u16string units;
    if (c < 0x10000) {
        units.push_back(static_cast<char16_t>(c));
    } else {
        // Above U+FFFF a code point takes a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction, which splits into 0xD83D and 0xDE00.
        c -= 0x10000;
        units = {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
    }
    return Text::ToUtf8(units);
}

// Well-formed UTF-8 of at most maxUnits UTF-16 units.
std::string Limited(std::string_view text, std::size_t maxUnits) {
    return Text::TruncateUtf16(text, maxUnits);
}

}  // namespace

// The box the text is drawn in. Single line: text wider than the box scrolls so the caret stays in view.
class TextField::Input final : public Element {
public:
    explicit Input(TextField& field) : field_(field) {
        AddClass("text-field-input");
        // An empty field is measured by its placeholder, so the box has room for the hint. A
        // password is measured by its mask characters, as they are what gets drawn.
        SetMeasureFunction([this](float width, MeasureMode widthMode, float height, MeasureMode heightMode) {
            TextEngine* engine = GetPanel() ? GetPanel()->Text() : nullptr;
            std::string shown = field_.DisplayedText();
            Vec2 size = MeasureText(engine, HashedText(shown.empty() ? field_.Placeholder() : std::string_view(shown)),
                                    LineStyle(), width, widthMode, height, heightMode);
            // The line scrolls within whatever width it is given.
            if (widthMode == MeasureMode::AtMost) size.x = std::min(size.x, width);
            return size;
        });
    }
    std::string_view TypeName() const override { return "TextInput"; }

    // The display offset nearest to a panel point.
    std::size_t OffsetAt(Vec2 panelPoint) {
        // The layout is of the displayed text, so for a password the result counts mask bytes and
        // the caller has to run it through ValueOffset before using it on value_.
        const TextLayout* layout = CurrentLayout();
        if (!layout) return 0;
        Rect content = ContentRect();
        Vec2 local = WorldToLocal(panelPoint);
        // Adding scroll_ undoes the shift applied when drawing, so a click hits the character seen
        // under the pointer.
        return layout->OffsetAt({local.x - content.x + scroll_, local.y - content.y});
    }

protected:
    void DrawContent(DrawContext& context) override {
        const TextLayout* layout = CurrentLayout();
        if (!layout) return;
        Rect content = ContentRect();
        Color color = Computed().text.color;
        // With a width of 100 and the caret at 130, an unscrolled line moves by 31, which puts the
        // one pixel wide caret at 99, just inside the right edge.
        float caretX = layout->CaretPosition(static_cast<std::uint32_t>(field_.DisplayOffset(field_.caret_))).x;
        // Keep the caret inside the box.
        if (caretX - scroll_ > content.width - CaretWidth) scroll_ = caretX - content.width + CaretWidth;
        if (caretX - scroll_ < 0) scroll_ = std::max(0.f, caretX);
        // Comes last so that it wins: once the text fits again, for example after a deletion, no
        // old scroll keeps its start hidden.
        if (layout->size.x <= content.width) scroll_ = 0;
        Vec2 origin{content.x - scroll_, content.y};
        // An empty layout has no line to take the height from, so the caret then spans the content
        // box.
        float lineTop = layout->lines.empty() ? 0 : layout->lines.front().top;
        float lineHeight = layout->lines.empty() ? content.height : layout->lines.front().height;

        Painter& painter = context.painter;
        painter.Save();
        // Narrows the clip already in force rather than replacing it, so the selection and caret
        // stay within the clipping of outer elements too.
        painter.SetClip(context.clip.Intersect(context.transform.Bounds(content)));
        if (field_.HasSelection() && field_.HasFocus()) {
            auto [from, to] = std::minmax({field_.anchor_, field_.caret_});
            float x0 = layout->CaretPosition(static_cast<std::uint32_t>(field_.DisplayOffset(from))).x;
            float x1 = layout->CaretPosition(static_cast<std::uint32_t>(field_.DisplayOffset(to))).x;
            painter.BeginPath();
            painter.Rectangle({origin.x + x0, origin.y + lineTop, x1 - x0, lineHeight});
            // Filled before the text is drawn, so the glyphs lie on top of the tint.
            painter.Fill(color.WithAlpha(color.a * 0.3f));
        }
        context.DrawText(*layout, origin, color, content);
        if (field_.HasFocus() && field_.caretShown_) {
            painter.BeginPath();
            painter.Rectangle({origin.x + caretX, origin.y + lineTop, CaretWidth, lineHeight});
            painter.Fill(color);
        }
        painter.Restore();
    }

private:
    // Wrapping and ellipsis are switched off whatever the computed style says, because the
    // scrolling and caret placement work on a single uncut line.
    TextStyle LineStyle() const {
        TextStyle style = TextStyleFor(Computed(), false);
        style.wrap = false;
        style.overflow = TextOverflow::Clip;
        return style;
    }

    // The returned pointer is kept alive by layout_ and holds only until the next call, which
    // replaces it. Null means there is no panel or no text engine.
    const TextLayout* CurrentLayout() {
        TextEngine* engine = GetPanel() ? GetPanel()->Text() : nullptr;
        if (!engine) return nullptr;
        Rect content = ContentRect();
        layout_ = engine->Layout(field_.DisplayedText(), LineStyle(), {content.width, content.height});
        return layout_.get();
    }

    TextField& field_;
    std::shared_ptr<const TextLayout> layout_;
    float scroll_ = 0;
};

TextField::TextField(std::string label, std::string_view value) : value_(Limited(value, Unlimited)) {
    AddClass("text-field");
    SetFocusable(true);
    label_ = &Create<Label>(std::move(label));
    label_->AddClass("text-field-label");
    label_->SetDisplayed(!label_->Text().empty());
    input_ = &Add(std::make_shared<Input>(*this));
    placeholder_ = &input_->Create<Label>();
    placeholder_->AddClass("text-field-placeholder");
    // Lies over the whole input but lets presses through.
    placeholder_->SetPickingMode(PickingMode::Ignore);
    placeholder_->Style().SetPosition(Position::Absolute);
    placeholder_->Style().SetLeft(0);
    placeholder_->Style().SetTop(0);
    placeholder_->Style().SetRight(0);
    placeholder_->Style().SetBottom(0);
    caret_ = anchor_ = value_.size();
    // Refresh uses placeholder_ and input_, so both have to be created before this call.
    Refresh();

    RegisterCallback<PointerDownEvent>([this](PointerDownEvent& e) {
        if (e.button != 0 || !EnabledInHierarchy()) return;
        // A single press puts anchor and caret at the same place. The anchor then stays put while
        // the move handler drags the caret away from it.
        std::size_t at = ValueOffset(input_->OffsetAt(e.position));
        if (e.clickCount >= 2)
            SelectAll();
        else
            SelectRange(at, at);
        // With the capture, the selection keeps following a pointer that leaves the field. The
        // move handler also takes the capture as the sign that a drag is going on.
        CapturePointer(e.pointerId);
    });
    RegisterCallback<PointerMoveEvent>([this](PointerMoveEvent& e) {
        if (!HasPointerCapture(e.pointerId)) return;
        SelectRange(anchor_, ValueOffset(input_->OffsetAt(e.position)));
    });
    RegisterCallback<PointerUpEvent>([this](PointerUpEvent& e) { ReleasePointer(e.pointerId); });
    RegisterCallback<FocusEvent>([this](FocusEvent&) { RestartBlink(); });
    RegisterCallback<BlurEvent>([this](BlurEvent&) {
        // Hides the caret at once and pauses the toggling, which RestartBlink sets going again on
        // the next focus.
        caretShown_ = false;
        if (blink_) blink_->Pause();
        MarkDirtyRepaint();
    });
}

TextField::~TextField() = default;

const std::string& TextField::LabelText() const {
    return label_->Text();
}

void TextField::SetLabel(std::string label) {
    label_->SetDisplayed(!label.empty());
    label_->SetText(std::move(label));
}

const std::string& TextField::Placeholder() const {
    return placeholder_->Text();
}

void TextField::SetPlaceholder(std::string placeholder) {
    placeholder_->SetText(std::move(placeholder));
    Refresh();
}

Element& TextField::InputElement() const {
    return *input_;
}

void TextField::SetValue(std::string_view value) {
    Assign(value, true);
}

void TextField::SetValueWithoutNotify(std::string_view value) {
    Assign(value, false);
}

void TextField::Assign(std::string_view value, bool notify) {
    std::string limited = Limited(value, maxLength_);
    // Setting the same text again is no change: caret and selection stay where they are and nobody
    // is notified.
    if (limited == value_) return;
    // The limited copy is made before value_ is replaced, so the argument may be a view of value_
    // itself, as in SetMaxLength.
    std::string previous = std::exchange(value_, std::move(limited));
    caret_ = anchor_ = value_.size();
    Changed(std::move(previous), notify);
    // Only values set from code refresh the keyboard. Typing goes through InsertText, which does
    // not.
    if (HasFocus() && GetPanel()) GetPanel()->RefreshKeyboard();
}

void TextField::Changed(std::string previous, bool notify) {
    Refresh();
    // Replacing a selection with identical text gets here without a change, hence the comparison.
    // It is repeated below because OnValueChanged runs in between and value_ may differ by then.
    if (previous != value_) OnValueChanged(previous, notify);
    if (notify && changed_ && previous != value_) changed_(previous, value_);
}

void TextField::SetMaxLength(std::size_t utf16Units) {
    maxLength_ = utf16Units;
    // A value that already fits is left alone. A longer one is cut by Assign and the change is
    // reported.
    if (Text::Utf16Length(value_) > maxLength_) Assign(value_, true);
}

void TextField::SetPassword(bool password) {
    if (password == password_) return;
    password_ = password;
    // Mask and plain text differ in width, so the input needs a new layout as well as a repaint.
    // Caret and anchor stay valid because they refer to value_.
    Refresh();
    if (HasFocus() && GetPanel()) GetPanel()->RefreshKeyboard();
}

void TextField::SetMaskCharacter(char32_t mask) {
    mask_ = mask;
    Refresh();
}

void TextField::SetKeyboardKind(KeyboardKind kind) {
    keyboard_ = kind;
    if (HasFocus() && GetPanel()) GetPanel()->RefreshKeyboard();
}

std::string TextField::DisplayedText() const {
    if (!password_) return value_;
    std::string mask = EncodeUtf8(mask_), shown;
    // One mask per code point, not per byte, so an accented letter shows as a single mask
    // character.
    for (std::size_t i = CodePoints(value_); i > 0; --i) shown += mask;
    return shown;
}

// Byte offset in value_ to byte offset in the displayed text. With a three-byte mask, offset 3 at
// the end of "aé" covers two characters and becomes 6.
std::size_t TextField::DisplayOffset(std::size_t valueOffset) const {
    if (!password_) return valueOffset;
    return CodePoints(std::string_view(value_).substr(0, valueOffset)) * EncodeUtf8(mask_).size();
}

std::size_t TextField::ValueOffset(std::size_t displayOffset) const {
    if (!password_) return std::min(displayOffset, value_.size());
    // The reverse of DisplayOffset: 6 divided by a three-byte mask is two characters, and stepping
    // over two in "aé" leads back to byte 3. Stops at the end of the value.
    std::size_t characters = displayOffset / EncodeUtf8(mask_).size(), at = 0;
    for (; characters > 0 && at < value_.size(); --characters) at = NextBoundary(value_, at);
    return at;
}

void TextField::SelectRange(std::size_t anchor, std::size_t caret) {
    // Offsets past the end become the end, and one inside a character moves back to its first
    // byte, so later cuts never split a character.
    auto snap = [&](std::size_t i) {
        i = std::min(i, value_.size());
        while (i > 0 && i < value_.size() && IsContinuation(value_[i])) --i;
        return i;
    };
    anchor = snap(anchor);
    caret = snap(caret);
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    RestartBlink();
}

std::string TextField::SelectedText() const {
    auto [from, to] = std::minmax({anchor_, caret_});
    return value_.substr(from, to - from);
}

std::string TextField::FilterInput(std::string_view utf8) const {
    std::string kept;
    kept.reserve(utf8.size());
    // Drops control characters, among them tabs and line breaks, which keeps the value on one
    // line. The unsigned cast matters: where char is signed, the bytes of non-ASCII characters
    // would be negative and be dropped too.
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    return kept;
}

void TextField::InsertText(std::string_view utf8) {
    if (readOnly_) return;
    // Filtered before the length limit applies, so dropped control characters use up none of the
    // room.
    std::string added = FilterInput(Limited(utf8, Unlimited));
    auto [from, to] = std::minmax({anchor_, caret_});
    if (maxLength_ != Unlimited) {
        // What stays of the value limits what may come in; a character that does not fit whole is dropped.
        std::size_t kept =
            Text::Utf16Length(value_) - Text::Utf16Length(std::string_view(value_).substr(from, to - from));
        // With a limit of 10 and a full value of which 3 units are selected, 7 are kept and up to
        // 3 may come in.
        added = kept >= maxLength_ ? std::string() : Limited(added, maxLength_ - kept);
    }
    // Empty input still goes on when there is a selection, which is how DeleteSelection removes
    // text.
    if (added.empty() && from == to) return;
    std::string previous = value_;
    value_.replace(from, to - from, added);
    // Set before Changed runs, so callbacks find the caret at a valid place in the new value.
    caret_ = anchor_ = from + added.size();
    RestartBlink();
    Changed(std::move(previous), true);
}

void TextField::DeleteSelection() {
    if (HasSelection()) InsertText({});
}

// Extending leaves the anchor in place and moves only the caret. Otherwise both go to the target
// and the selection collapses.
void TextField::MoveCaret(std::size_t to, bool extend) {
    SelectRange(extend ? anchor_ : to, to);
}

void TextField::HandleKey(KeyDownEvent& event) {
    const KeyInput& key = event.input;
    bool shift = (key.modifiers & ModifierShift) != 0;
    bool command = (key.modifiers & (ModifierControl | ModifierMeta)) != 0;
    auto [from, to] = std::minmax({anchor_, caret_});
    switch (key.key) {
        case Key::Enter:
        case Key::KeypadEnter:
            // Submitting does not depend on readOnly_, so a read-only field still reports Enter.
            if (submitted_) submitted_(value_);
            break;
        case Key::Backspace:
            if (readOnly_) break;
            // With nothing selected, the character before the caret is selected first and then
            // removed like any selection. The read-only check has to come earlier, or the anchor
            // would move with nothing deleted.
            if (!HasSelection()) anchor_ = PreviousBoundary(value_, caret_);
            DeleteSelection();
            break;
        case Key::Delete:
            if (readOnly_) break;
            if (!HasSelection()) anchor_ = NextBoundary(value_, caret_);
            DeleteSelection();
            break;
        case Key::Left:
            // Without shift, an existing selection collapses to its start instead of moving one
            // character on. Right does the same towards the end.
            MoveCaret(HasSelection() && !shift ? from : PreviousBoundary(value_, caret_), shift);
            break;
        case Key::Right:
            MoveCaret(HasSelection() && !shift ? to : NextBoundary(value_, caret_), shift);
            break;
        case Key::Home:
            MoveCaret(0, shift);
            break;
        case Key::End:
            MoveCaret(value_.size(), shift);
            break;
        default:
            if (command && key.key == static_cast<Key>('a')) SelectAll();
            break;
    }
}

void TextField::ExecuteDefaultAction(EventBase& event) {
    if (!EnabledInHierarchy()) return;
    // Keys only edit and navigate here. Characters to insert come separately as text input events,
    // so HandleKey inserts none.
    if (event.TypeId() == KeyDownEvent::StaticTypeId())
        HandleKey(static_cast<KeyDownEvent&>(event));
    else if (event.TypeId() == TextInputEvent::StaticTypeId())
        InsertText(static_cast<TextInputEvent&>(event).text);
}

std::optional<KeyboardRequest> TextField::KeyboardRequestFor() const {
    if (readOnly_) return std::nullopt;
    // A password stays inside the field: typed text reaches it through text input events anyway.
    return KeyboardRequest{keyboard_, password_, false, password_ ? std::string() : value_};
}

void TextField::RestartBlink() {
    // Ahead of the focus check, because a selection or caret changed without focus still calls for
    // a repaint.
    MarkDirtyRepaint();
    if (!HasFocus()) return;
    // Shows the caret solid right after each edit or move and restarts the wait, so it does not
    // blink out while the user types.
    caretShown_ = true;
    // The item is created once and reused, since a second one would toggle the same flag and upset
    // the rhythm.
    if (!blink_) {
        blink_ = Schedule(
            [this] {
                caretShown_ = !caretShown_;
                MarkDirtyRepaint();
            },
            BlinkSeconds, BlinkSeconds);
    } else {
        blink_->ExecuteLater(BlinkSeconds);
    }
}

void TextField::Refresh() {
    // The placeholder shows only while the value is empty and there is a hint to show, so this has
    // to run after a change to either.
    placeholder_->SetDisplayed(value_.empty() && !placeholder_->Text().empty());
    input_->MarkDirtyLayout();
    MarkDirtyRepaint();
}

}  // namespace quorvel::ui
