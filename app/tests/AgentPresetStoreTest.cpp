// Agent presets over a real defaults file: the built-ins as fallback, upsert, remove and restore,
// and recognising the preset a session was started from.
#include "Model/Settings/AgentPresetStore.hpp"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Platform/DefaultsStore.hpp"

namespace {

// Each test gets a fresh temporary folder holding its own defaults file, so stores in one test see
// nothing from another. m_dir is declared before m_defaults, so the folder exists when the
// defaults file's path is taken from it.
class AgentPresetStoreTest : public testing::Test {
  protected:
    AgentPresetStoreTest() : m_defaults(m_dir.path() + QStringLiteral("/defaults.json")) {}

    // Returns the presets' ids in the store's order, which is the form the order assertions
    // compare.
    static QStringList ids(const AgentPresetStore& store) {
        QStringList list;
        for (const auto& preset : store.presets())
            list << preset.id;
        return list;
    }
    // Builds a session with the fixed id "s" and only the fields resolve is tested on: command,
    // arguments and agent.
    static SessionInfo session(const QString& command, const QStringList& args = {},
                               std::optional<QString> agent = std::nullopt) {
        SessionInfo info;
        info.id = "s";
        info.command = command;
        info.args = args;
        info.agent = agent;
        return info;
    }

    QTemporaryDir m_dir;
    DefaultsStore m_defaults;
    const QStringList builtIns{"claude", "codex", "opencode", "gemini", "shell"};
};

}  // namespace

TEST_F(AgentPresetStoreTest, WithoutAUsableStoredListThePresetsAreTheBuiltIns) {
    // These are four stored values that each leave the built-ins in place: nothing stored, an
    // empty list, a list holding only a preset that is not built in, and unreadable JSON.
    for (const QByteArray& data :
         {QByteArray(), QByteArray("[]"),
          QByteArray("[{\"id\":\"x\",\"name\":\"X\",\"command\":\"x\"}]"), QByteArray("{")}) {
        SCOPED_TRACE(data.toStdString());
        // The null array stands for nothing stored. The check after construction shows that
        // building the store leaves the stored value as it was.
        if (!data.isNull())
            m_defaults.setData(AgentPresetStore::kKey, data);
        AgentPresetStore store(m_defaults);
        EXPECT_EQ(ids(store), builtIns);
        EXPECT_EQ(m_defaults.dataValue(AgentPresetStore::kKey),
                  data.isNull() ? std::nullopt : std::optional(data));
    }
    AgentPresetStore store(m_defaults);
    EXPECT_EQ(store.preset("shell")->command, "");
    EXPECT_EQ(store.preset("gemini")->name, "Gemini CLI");
}

TEST_F(AgentPresetStoreTest, UpsertRemoveAndRestoreKeepTheUsersOrderAndSave) {
    AgentPresetStore store(m_defaults);
    AgentPreset codex = *store.preset("codex");
    codex.args = {"--full-auto"};
    store.upsert(codex);
    // Upserting an existing id changes it in place; the new id "mine" goes at the end.
    store.upsert({"mine", "Mine", "aider", {"--yes"}});
    EXPECT_EQ(ids(store), (QStringList{"claude", "codex", "opencode", "gemini", "shell", "mine"}));
    // A second store over the same file sees the changed arguments, so upsert saves.
    EXPECT_EQ(AgentPresetStore(m_defaults).preset("codex")->args, QStringList{"--full-auto"});

    store.remove("claude");
    // Removing an id that no preset has changes nothing.
    store.remove("nobody");
    store.restoreBuiltIns();
    // Restoring puts the built-ins back after the user's own preset, in built-in order, and resets
    // codex to its built-in arguments.
    EXPECT_EQ(ids(store), (QStringList{"mine", "claude", "codex", "opencode", "gemini", "shell"}));
    EXPECT_TRUE(store.preset("codex")->args.isEmpty());
    EXPECT_TRUE(store.preset("codex")->isBuiltIn());
    EXPECT_FALSE(store.preset("mine")->isBuiltIn());
    EXPECT_EQ(ids(AgentPresetStore(m_defaults)), ids(store));

    for (const QString& id : ids(store))
        store.remove(id);
    // Removing every id in turn still leaves one preset.
    EXPECT_EQ(store.presets().size(), 1) << "the last preset stays";
}

TEST_F(AgentPresetStoreTest, ResolvesASessionByAgentThenCommandThenShell) {
    AgentPresetStore store(m_defaults);
    AgentPreset claude = *store.preset("claude");
    // Claude gets a different command, and codex-auto shares codex's command with other arguments,
    // so the cases can tell agent, command and argument matches apart.
    claude.command = "/opt/claude/bin/claude-wrapper";
    store.upsert(claude);
    store.upsert({"codex-auto", "Codex (auto)", "codex", {"--full-auto"}});

    struct Case {
        const char* name;
        SessionInfo session;
        std::optional<QString> expected;
    };
    // The cases trace resolve's order. A known agent id wins whatever the command, and an unknown
    // one falls back to the command, matched by program name even as a full path. Among presets
    // with that command, equal arguments pick codex-auto and others pick codex, the first listed.
    // An unnamed shell resolves to shell, and an empty command to nothing.
    const std::vector<Case> cases{
        {"agent id of the store, whatever its command", session("x", {}, "claude"), "claude"},
        {"agent id unknown to presets and built-ins continues by command",
         session("/usr/bin/codex", {}, "aider"), "codex"},
        {"full path of a program named codex", session("/usr/local/bin/codex"), "codex"},
        {"equal arguments win among equal commands", session("codex", {"--full-auto"}),
         "codex-auto"},
        {"other arguments take the first candidate", session("codex", {"--other"}), "codex"},
        {"a shell that no preset names", session("/usr/bin/zsh"), "shell"},
        {"an unknown program", session("/usr/bin/python3"), std::nullopt},
        {"the empty command of the shell preset is never a candidate", session(""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resolved = store.resolve(c.session);
        EXPECT_EQ(resolved ? std::optional(resolved->id) : std::nullopt, c.expected);
    }

    store.remove("shell");
    // With the user's shell preset removed, resolve still returns the built-in one for a shell
    // command.
    const auto shell = store.resolve(session("/bin/bash"));
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->id, "shell") << "the built-in shell when the user removed theirs";
}
