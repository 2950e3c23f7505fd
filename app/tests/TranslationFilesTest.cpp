// The translation files as the app ships them: every translation the app shows (a finished one,
// and an unfinished one with a text, which the build compiles in too) keeps every placeholder of
// its source and adds none, a plural text has one form for each plural form of its language, every
// item of the menu bar's menus has an access key of its own in every language, and German says
// "Sie".
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <map>
#include <optional>

namespace {

struct Message {
    QString context;
    QString source;
    QString type;  // "unfinished", "vanished", "obsolete" or empty for a finished one
    bool numerus = false;
    QStringList forms;  // the translation, or its plural forms
};

std::vector<Message> messagesOf(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    std::vector<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            messages.push_back({context, {}, {}, xml.attributes().value("numerus") == u"yes", {}});
        } else if (name == u"source" && !messages.empty()) {
            messages.back().source = xml.readElementText();
        } else if (name == u"translation" && !messages.empty()) {
            Message& message = messages.back();
            message.type = xml.attributes().value("type").toString();
            if (!message.numerus)
                message.forms << xml.readElementText();
        } else if (name == u"numerusform" && !messages.empty()) {
            messages.back().forms << xml.readElementText();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// The placeholders of a text: %1 to %9, %n outside plural texts (whose singular may say the count
// in words), and any "{…}" (the unfilled slot a translation tool leaves, "{1?}").
QSet<QString> placeholdersIn(const QString& text, bool numerus) {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9n]|\\{[^{}]*\\}"));
    QSet<QString> found;
    for (const auto& match : placeholder.globalMatch(text))
        if (!numerus || match.captured() != u"%n")
            found.insert(match.captured());
    return found;
}

}  // namespace

TEST(TranslationFiles, ShownTranslationsKeepTheirPlaceholdersAndPluralForms) {
    for (const char* language : {"en", "de", "es", "fr"}) {
        const QString path = QStringLiteral(PIVRA_TRANSLATIONS "/pivra_%1.ts").arg(language);
        QString error;
        const std::vector<Message> messages = messagesOf(path, &error);
        ASSERT_TRUE(error.isEmpty()) << path.toStdString() << ": " << error.toStdString();
        ASSERT_FALSE(messages.empty()) << path.toStdString();
        QStringList faults;
        for (const Message& message : messages) {
            const bool finished = message.type.isEmpty();
            if (!finished && message.type != u"unfinished")
                continue;  // no longer used
            const QString where = message.context + ": " + message.source;
            // English, German, Spanish and French all have two plural forms.
            if (finished && message.numerus && message.forms.size() != 2)
                faults
                    << QStringLiteral("%1 plural forms: %2").arg(message.forms.size()).arg(where);
            for (const QString& form : message.forms) {
                if (form.isEmpty() && finished)
                    faults << "empty: " + where;
                else if (!form.isEmpty() && placeholdersIn(form, message.numerus) !=
                                                placeholdersIn(message.source, message.numerus))
                    faults << QStringLiteral("placeholders of \"%1\": %2").arg(form, where);
            }
            // The plural form names the count; a singular may say it in words ("einmal").
            if (message.numerus && message.source.contains("%n") && !message.forms.isEmpty() &&
                !message.forms.back().isEmpty() && !message.forms.back().contains("%n"))
                faults << "plural without %n: " + where;
        }
        EXPECT_TRUE(faults.isEmpty()) << language << ":\n  " << faults.join("\n  ").toStdString();
    }
}

namespace {

// The access key a menu text gives its item: the character after its one lone "&" ("&&" is a
// literal ampersand), lower-cased, or "%1" for the number a placeholder puts there; empty when the
// text has no access key or more than one.
QString accessKeyOf(const QString& text) {
    QString key;
    int marks = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        ++marks;
        key = text.at(i + 1) == u'%' ? text.mid(i + 1, 2) : QString(text.at(i + 1).toLower());
    }
    return marks == 1 ? key : QString();
}

}  // namespace

// The menu bar's menus as the app builds them, each in every language: every item has an access
// key, and no two items of one menu share one (an item whose text follows a state, "Show
// Changes" and "Hide Changes", is one item with either text).
TEST(TranslationFiles, EveryMenuItemHasAnAccessKeyOfItsOwnInEveryLanguage) {
    using Item = std::vector<const char*>;
    struct Menu {
        const char* name;
        std::vector<Item> items;
    };
    const Menu menus[] = {
        {"menu bar", {{"&File"}, {"&View"}, {"&Session"}, {"&Help"}}},
        {"File", {{"&New Session…"}, {"Add &Server…"}, {"Se&ttings…"}, {"&Quit"}}},
        {"View",
         {{"&Bigger Text"},
          {"&Smaller Text"},
          {"&Actual Size"},
          {"S&witch Between Sidebar and Terminal"}}},
        {"Session",
         {{"&Find…"},
          {"C&lear Scrollback"},
          {"Show C&hanges", "Hide C&hanges"},
          {"Open Changes in &Window"},
          {"Show S&ummary", "Hide S&ummary"},
          {"Open or Hide &Terminal"},
          {"&Restart Session"},
          {"&Close Session", "&Close Window"},
          {"&Previous Session"},
          {"&Next Session"},
          {"Next Session That Needs &You"},
          {"Session &%1"}}},
        {"Help", {{"&About Pivra"}, {"About &Qt"}}},
    };
    for (const char* language : {"en", "de", "es", "fr"}) {
        const QString path = QStringLiteral(PIVRA_TRANSLATIONS "/pivra_%1.ts").arg(language);
        QString error;
        const std::vector<Message> messages = messagesOf(path, &error);
        ASSERT_TRUE(error.isEmpty()) << path.toStdString() << ": " << error.toStdString();
        // English shows the source texts.
        const auto shown = [&](const QString& source) -> std::optional<QString> {
            for (const Message& message : messages)
                if (message.context == u"SessionCommands" && message.source == source)
                    return qstrcmp(language, "en") == 0 ? source
                           : message.type.isEmpty()     ? message.forms.value(0)
                                                        : std::optional<QString>();
            return std::nullopt;
        };
        for (const Menu& menu : menus) {
            SCOPED_TRACE(std::string(language) + ", " + menu.name);
            std::map<QString, QString> taken;  // access key: the item that has it
            for (const Item& item : menu.items) {
                for (const char* source : item) {
                    const auto text = shown(QString::fromUtf8(source));
                    if (!text) {
                        ADD_FAILURE() << "no finished translation of " << source;
                        continue;
                    }
                    const QString key = accessKeyOf(*text);
                    EXPECT_FALSE(key.isEmpty())
                        << "no single access key in " << text->toStdString();
                    if (key.isEmpty())
                        continue;
                    const auto [at, fresh] = taken.emplace(key, QString::fromUtf8(item.front()));
                    EXPECT_TRUE(fresh || at->second == QString::fromUtf8(item.front()))
                        << text->toStdString() << " takes " << key.toStdString() << " of "
                        << at->second.toStdString();
                }
            }
        }
    }
}

// German speaks to the user as "Sie", never "du".
TEST(TranslationFiles, GermanAddressesTheUserFormally) {
    QString error;
    const std::vector<Message> messages =
        messagesOf(QStringLiteral(PIVRA_TRANSLATIONS "/pivra_de.ts"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    static const QRegularExpression informal(
        QStringLiteral("\\b(du|dich|dir|dein|deine|deinen|deinem|deiner|deines)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList faults;
    for (const Message& message : messages)
        for (const QString& form : message.forms)
            if (message.type.isEmpty() && informal.match(form).hasMatch())
                faults << message.context + ": " + form;
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}
