// The translation files as the app ships them: a finished translation keeps every placeholder of
// its source, and a plural text has one form for each plural form of its language.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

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

QSet<QString> placeholdersIn(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QSet<QString> found;
    for (const auto& match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

}  // namespace

TEST(TranslationFiles, FinishedTranslationsKeepTheirPlaceholdersAndPluralForms) {
    for (const char* language : {"en", "de", "es", "fr"}) {
        const QString path = QStringLiteral(PIVRA_TRANSLATIONS "/pivra_%1.ts").arg(language);
        QString error;
        const std::vector<Message> messages = messagesOf(path, &error);
        ASSERT_TRUE(error.isEmpty()) << path.toStdString() << ": " << error.toStdString();
        ASSERT_FALSE(messages.empty()) << path.toStdString();
        QStringList faults;
        for (const Message& message : messages) {
            if (!message.type.isEmpty())
                continue;  // shown in English, or no longer used
            const QString where = message.context + ": " + message.source;
            // English, German, Spanish and French all have two plural forms.
            if (message.numerus && message.forms.size() != 2)
                faults
                    << QStringLiteral("%1 plural forms: %2").arg(message.forms.size()).arg(where);
            for (const QString& form : message.forms) {
                if (form.isEmpty())
                    faults << "empty: " + where;
                else if (placeholdersIn(form) != placeholdersIn(message.source))
                    faults << QStringLiteral("placeholders of \"%1\": %2").arg(form, where);
            }
            // The plural form names the count; a singular may say it in words ("einmal").
            if (message.numerus && message.source.contains("%n") && !message.forms.isEmpty() &&
                !message.forms.back().contains("%n"))
                faults << "plural without %n: " + where;
        }
        EXPECT_TRUE(faults.isEmpty()) << language << ":\n  " << faults.join("\n  ").toStdString();
    }
}
