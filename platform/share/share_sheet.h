#pragma once
// The phone's native share sheet as the game sees it: hand it a text and a subject, and the
// player passes it on. Which sheet stands behind it is chosen by the program; until one is
// installed a share is only logged.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::share {

class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual void share(const std::string& text, const std::string& subject) = 0;
};

class ShareSheet {
public:
    // Opens the installed sheet (or logs the text when none is installed).
    static void share(const std::string& text, const std::string& subject);
    static void Use(std::shared_ptr<IShareSheet> sheet);
    static IShareSheet* Current();
    static void ResetForTests();
};

// What tests install: keeps every share in order and shows nothing.
class RecordingShareSheet final : public IShareSheet {
public:
    struct Share {
        std::string text;
        std::string subject;
    };
    std::vector<Share> shares;
    void share(const std::string& text, const std::string& subject) override { shares.push_back({text, subject}); }
};

// Where the desktop sheet's Copy button puts the text: the window's clipboard when the program
// has one, else a clipboard of the engine's own that tests read.
class Clipboard {
public:
    static bool SetText(const std::string& text);
    static const std::string& LastText();
    static void UseSystemClipboard(std::function<bool(const std::string&)> setter);
    static void ResetForTests();
};

}  // namespace engine::share
