/*
 * Shows shared text in a modal panel and appends each share to a file. share() writes the line
 * first, then fills the panel, which Panel() builds on first need and reuses afterwards. Button
 * presses go from the panel's bound methods back to the sheet through a weak pointer, while the
 * sheet holds the panel through a Ref, so either one may go away first.
 */
#include "platform/share/desktop_share_sheet.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "platform/ui/ui_tree.h"

namespace engine::share {

DesktopShareSheet::DesktopShareSheet(std::filesystem::path dataDir) : file_(std::move(dataDir) / kFileName) {}

// The panel survives scene changes, so it has to be destroyed here; the Ref is empty if it was
// never built or is already gone.
DesktopShareSheet::~DesktopShareSheet() {
    if (ShareSheetPanel* panel = panel_.Get()) Destroy(panel->gameObject());
}

// Both parts are escaped, so the one raw tab in a line is the separator and a share cannot span
// two lines. Subject "Hi" with the text a, line break, b becomes Hi, a tab, then a\nb spelled with
// a backslash. A carriage return is written as \r.
std::string DesktopShareSheet::FileLine(const std::string& text, const std::string& subject) {
    auto escaped = [](const std::string& s) {
        std::string out;
        out.reserve(s.size());
        for (char c : s) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                // Doubling the backslash keeps a typed backslash followed by n distinct from an
                // escaped line break.
                out += "\\t";
            } else if (c == '\\') {
                out += "\\\\";
            } else {
                out += c;
            }
        }
        return out;
    };
    return escaped(subject) + "\t" + escaped(text);
}

void DesktopShareSheet::share(const std::string& text, const std::string& subject) {
    // Kept apart from the label, because Copy() takes its text from here.
    shown_ = text;
    std::error_code ec;
    // An error here is not checked: if the folder is unusable the file does not open, and the
    // warning below reports it.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app);
    if (out) out << FileLine(text, subject) << '\n';
    // Tests the stream again after writing, so one warning covers both a file that did not open
    // and a write that failed at once.
    if (!out) Log::Warning("ShareSheet: could not add the share to " + file_.string() + "; it is shown all the same");
    ShareSheetPanel& panel = Panel();
    if (Text* t = panel.subject.Get()) t->text = subject;
    if (Text* t = panel.body.Get()) t->text = text;
    // Clears the "Copied" left from an earlier share.
    if (Text* t = panel.status.Get()) t->text = "";
    if (GameObject* s = panel.screen.Get()) s->SetActive(true);
}

bool DesktopShareSheet::IsShowing() const {
    const ShareSheetPanel* panel = panel_.Get();
    const GameObject* s = panel ? panel->screen.Get() : nullptr;
    return s && s->activeSelf();
}

void DesktopShareSheet::Copy() {
    const bool copied = Clipboard::SetText(shown_);
    if (!copied) Log::Warning("ShareSheet: the clipboard did not take the text");
    if (ShareSheetPanel* panel = panel_.Get()) {
        if (Text* t = panel->status.Get()) t->text = copied ? "Copied" : "Could not copy";
    }
}

void DesktopShareSheet::Close() {
    if (ShareSheetPanel* panel = panel_.Get()) {
        if (GameObject* s = panel->screen.Get()) s->SetActive(false);
    }
}

// Builds a new panel when there is none or when the old one has been destroyed.
ShareSheetPanel& DesktopShareSheet::Panel() {
    if (ShareSheetPanel* live = panel_.Get()) return *live;
    ShareSheetPanel& created = ShareSheetPanel::Create();
    // weak_from_this gives a usable pointer only when a shared_ptr owns the sheet; otherwise the
    // panel's buttons would do nothing.
    created.sheet = weak_from_this();
    panel_ = &created;
    return created;
}

void ShareSheetPanel::Copy() {
    if (auto s = sheet.lock()) s->Copy();
}

void ShareSheetPanel::Close() {
    if (auto s = sheet.lock()) s->Close();
}

namespace {

Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize) {
    Text& text = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    // Labels lie over buttons and must not catch the presses meant for them.
    text.raycastTarget = false;
    return text;
}

Button& PanelButton(GameObject& parent, const std::string& name, Vector2 centre, const char* label, Color color) {
    GameObject& o = CreateUiElement(parent, name, centre, Vector2(200.0f, 70.0f));
    o.AddComponent<Image>().color = color;
    Button& button = o.AddComponent<Button>();
    Label(o, "Label", Vector2(0.0f, 0.0f), Vector2(200.0f, 70.0f), 32).text = label;
    return button;
}

}  // namespace

ShareSheetPanel& ShareSheetPanel::Create() {
    GameObject& root = GameObject::Create(DesktopShareSheet::kPanelName);
    // Keeps the panel through scene loads; only its "Screen" child is switched on and off.
    DontDestroyOnLoad(root);
    ShareSheetPanel& panel = root.AddComponent<ShareSheetPanel>();

    GameObject& screen = CreateChild(root, "Screen");
    screen.AddComponent<Canvas>().sortingOrder = 9000;  // over the game's screens, under an advert
    screen.AddComponent<CanvasScaler>().referenceResolution = Vector2(1280.0f, 720.0f);
    panel.screen = &screen;

    GameObject& cover = CreateUiElement(screen, "Cover", Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    RectTransform& rect = *cover.GetComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the cover over the whole canvas
    // at any window size.
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    cover.AddComponent<Image>().color = Color(0.0f, 0.0f, 0.0f, 0.6f);  // the modal takes every press

    GameObject& box = CreateUiElement(screen, "Box", Vector2(0.0f, 0.0f), Vector2(900.0f, 520.0f));
    box.AddComponent<Image>().color = Color(0.1f, 0.13f, 0.2f, 1.0f);
    panel.subject = &Label(box, "Subject", Vector2(0.0f, 210.0f), Vector2(860.0f, 60.0f), 40);
    Text& body = Label(box, "Text", Vector2(0.0f, 30.0f), Vector2(860.0f, 280.0f), 26);
    // Label centres its text; long shared text reads better from the left.
    body.alignment = TextAnchor::MiddleLeft;
    panel.body = &body;
    panel.status = &Label(box, "Status", Vector2(0.0f, -140.0f), Vector2(860.0f, 40.0f), 26);
    // The binding finds the method by name, so "Copy" and "Close" must match the names registered
    // in ShareSheetPanel::Methods.
    PanelButton(box, "CopyButton", Vector2(-130.0f, -205.0f), "Copy", Color(0.2f, 0.55f, 0.3f, 1.0f))
        .onClick.AddBinding(panel, "Copy");
    Button& close = PanelButton(box, "CloseButton", Vector2(130.0f, -205.0f), "Close", Color(0.45f, 0.2f, 0.2f, 1.0f));
    close.onClick.AddBinding(panel, "Close");
    close.isDefault = true;

    // Starts hidden; share() switches it on once the texts are filled in.
    screen.SetActive(false);
    return panel;
}

}  // namespace engine::share
