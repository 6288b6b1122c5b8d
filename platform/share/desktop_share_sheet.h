#pragma once
// The share sheet of desktop builds: a modal over every screen that shows the text with a Copy
// button and a Close button, and keeps each share as one line of a file in the data folder, so
// nothing shared is lost when no other program takes it.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/share/share_sheet.h"
#include "platform/ui/ui.h"

namespace engine::share {

class ShareSheetPanel;

class DesktopShareSheet final : public IShareSheet, public std::enable_shared_from_this<DesktopShareSheet> {
public:
    static constexpr const char* kPanelName = "ShareSheet";
    static constexpr const char* kFileName = "shared.txt";

    // The shares go to <dataDir>/shared.txt.
    explicit DesktopShareSheet(std::filesystem::path dataDir);
    ~DesktopShareSheet() override;

    void share(const std::string& text, const std::string& subject) override;

    const std::filesystem::path& FilePath() const { return file_; }
    bool IsShowing() const;
    const std::string& ShownText() const { return shown_; }
    // The panel's buttons.
    void Copy();
    void Close();

    // One line of the file: the subject, a tab, and the text with its line breaks, tabs and
    // backslashes written as \n, \t and \\.
    static std::string FileLine(const std::string& text, const std::string& subject);

private:
    ShareSheetPanel& Panel();

    std::filesystem::path file_;
    std::string shown_;
    Ref<ShareSheetPanel> panel_;
};

class ShareSheetPanel : public Behaviour {
public:
    std::weak_ptr<DesktopShareSheet> sheet;
    Ref<GameObject> screen;
    Ref<Text> subject;
    Ref<Text> body;
    Ref<Text> status;

    void Copy();
    void Close();
    static void Methods(MethodTable<ShareSheetPanel>& m) {
        m.Add("Copy", &ShareSheetPanel::Copy);
        m.Add("Close", &ShareSheetPanel::Close);
    }
    static ShareSheetPanel& Create();
};

}  // namespace engine::share
