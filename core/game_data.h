#pragma once
// The player's settings and the save record: static state every scene reads and that outlives
// the run. Settings are separate integer entries of the key-value store; the record is one JSON
// text under "data", mirrored to the backend when the player is signed in.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"

namespace engine::json {
class Tree;
}

class GameData : public engine::Behaviour {
public:
    class Data {
    public:
        struct Upgrade {
            float val = 0.0f;
            float nextVal = 0.0f;
            // Keeps two decimals; kept for callers that want tidy bar values.
            void RoundValues();
        };
        struct Vehicles {
            int isUnlocked = 0;
            int upgraded = 0;
            Upgrade acceleration;
            Upgrade speed;
            Upgrade handling;
        };
        struct Character {
            std::array<int, 4> skinsLocked{};
        };
        struct Track {
            int isUnlocked = 0;
        };
        struct Environment {
            int isUnlocked = 0;
            std::array<Track, 6> tracks{};
        };

        int score = 0;
        int coins = 0;
        std::array<Vehicles, 4> vehicles{};
        std::array<Character, 2> characters{};
        std::array<Environment, 2> environments{};
        int trapButton = 0;
        int trapOil = 0;
        int trapBomb = 0;
        int trapIce = 0;

        // Builds the default record, reads the settings and the stored record, and applies the
        // 1200-coin default to a zero balance.
        Data();
        // A default record that touches no store (the starting point of a parse).
        struct Blank {};
        explicit Data(Blank) {}

        // Fills this record from a JSON text, member by member: a member the text lacks keeps the
        // value it had, and so does one that is unusable (of the wrong type, out of range, not a
        // finite number), which is named in a warning. Text after the leading object is ignored
        // with a warning; a text that breaks off gives the members before the break. False when
        // anything in a non-empty text was not taken: what the caller keeps a copy of.
        bool Load(const std::string& json);
        std::string ToJson() const;
        // Logs and stores the text under "data", flushes the store, then pushes to the backend.
        void Save();
        // Stores and flushes without the backend push.
        void SaveLocal();
        // Clears the stored record and starts a fresh one with buggy 0 owned (no save).
        void Logout();
        bool Buy(int price);

        static float Truncate(float value);
        // The member printed as JSON with its double quotes removed (empty when absent).
        static std::string GetVal(const std::string& name, const engine::json::Tree& tree);

        // Largest stored text we read; a real record is about 1.5 KB. Reading builds only the
        // record's own members, each to a small size, so a padded text costs a scan of its length
        // and no more memory than a real one; the bound only stops a runaway store row from
        // costing seconds at every start.
        static constexpr size_t kMaxRecordBytes = 32 * 1024 * 1024;
    };

    static constexpr const char* CONTROLSKEY = "controls";
    static constexpr const char* SOUNDKEY = "sound";
    static constexpr const char* MUSICKEY = "music";
    static constexpr const char* TUTORIALKEY = "tutorial";
    static constexpr const char* DATAKEY = "data";
    // Control schemes a stored "controls" may name: tilt and the two button layouts.
    static constexpr int kControlTypes = 3;

    static int selectedEnvironment;
    static int trackNo;
    static int controlsType;
    static float steeringSensitivity;
    static bool isDay;
    static bool isSound;
    static bool isMusic;

    // The live record; the first access runs the static set-up.
    static Data& data();
    static void ReplaceData(std::unique_ptr<Data> record);

    // The static set-up: defaults, then the record (which reads the settings). Runs once.
    static void EnsureInitialized();
    static void SaveSettings();
    static void LoadSettings();
    static void PushData();

    static void ResetForTests();

private:
    static std::unique_ptr<Data> data_;
};
