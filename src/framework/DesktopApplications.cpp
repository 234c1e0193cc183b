/*
 * Finds the installed desktop applications that can open a file type, and starts one on a file.
 * Entries come from the applications folders of the XDG data folders, and an id found in a more
 * important folder hides the same id further down. ForMimeType ranks them for each type, from the
 * file's own type out to its ancestors, using the mimeapps.list defaults and added and removed
 * associations, then the mimeinfo.cache order, then the entries that declare the type. CommandLine
 * turns an entry's Exec line into a program and its arguments, and Launch starts that detached.
 */
#include "framework/DesktopApplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <map>

namespace {

// The fallback is used when the variable is unset or empty; e.g. "/usr/share::rel:/opt//x/" gives
// /usr/share and /opt/x.
QStringList pathList(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    QStringList dirs;
    for (const QString& dir : (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) // relative entries are to be ignored
            dirs.append(QDir::cleanPath(dir));
    return dirs;
}

// The data folders, most important first: the person's own, then the system's.
QStringList dataDirs() {
    // Only the first entry of the personal variable is kept, as it names a single folder.
    QStringList dirs = pathList("XDG_DATA_HOME", QDir::homePath() + u"/.local/share"_qs).mid(0, 1);
    dirs += pathList("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_qs);
    // removeDuplicates keeps the first, most important occurrence.
    dirs.removeDuplicates();
    return dirs;
}

QStringList configDirs() {
    QStringList dirs = pathList("XDG_CONFIG_HOME", QDir::homePath() + u"/.config"_qs).mid(0, 1);
    dirs += pathList("XDG_CONFIG_DIRS", u"/etc/xdg"_qs);
    dirs.removeDuplicates();
    return dirs;
}

// The value level of the entry format: \s, \n, \t, \r and \\ stand for their characters.
QString unescapeValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end of the value is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            // E.g. \" stays as \", which CommandLine reads inside quotes as a quote.
            out += c;
            out += next;
            break; // kept for the command line's own quoting
        }
    }
    return out;
}

// Unescapes, then splits on semicolons and drops empty items, so "a;b;" gives a and b.
QStringList listValue(const QString& value) {
    return unescapeValue(value).split(u';', Qt::SkipEmptyParts);
}

// The groups of an ini-like file (desktop entries, mimeapps.list): group -> key -> raw value.
using Groups = std::map<QString, std::map<QString, QString>>;

// A file that cannot be opened gives no groups; comments, lines before the first header and lines
// with nothing before "=" are skipped.
Groups readGroups(const QString& path) {
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated header continues the same group, and its repeated keys keep their first
            // value.
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || group.isEmpty())
            continue;
        auto& keys = groups[group];
        const QString key = line.left(eq).trimmed();
        if (!keys.count(key)) // the first of a repeated key counts
            keys[key] = line.mid(eq + 1).trimmed();
    }
    return groups;
}

// Tries key[ll_CC], then key[ll], then the plain key; e.g. for de_DE, Name[de_DE] wins over
// Name[de], which wins over Name.
QString localized(const std::map<QString, QString>& keys, const QString& key) {
    QString locale = QLocale::system().name(); // "de_DE"
    for (const QString& name : {locale, locale.section(u'_', 0, 0)}) {
        const auto it = keys.find(key + u'[' + name + u']');
        if (!name.isEmpty() && it != keys.end())
            return unescapeValue(it->second);
    }
    const auto it = keys.find(key);
    return it == keys.end() ? QString() : unescapeValue(it->second);
}

// Every installed application entry by desktop id; an id found in a more important folder hides
// the same id further down.
std::map<QString, TDesktopApplication> installedEntries() {
    std::map<QString, TDesktopApplication> entries;
    QSet<QString> seen;
    for (const QString& data : dataDirs()) {
        const QString root = data + u"/applications"_qs;
        QDirIterator it(root, {u"*.desktop"_qs}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path below applications with slashes turned into dashes, so
            // kde/app.desktop becomes kde-app.desktop.
            QString id = QDir(root).relativeFilePath(path);
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            seen.insert(id); // a hidden entry hides the id too
            if (auto application = DesktopApplications::ReadEntry(path, id))
                entries.emplace(id, std::move(*application));
        }
    }
    return entries;
}

// The mimeapps.list files, most important first: per desktop, then general, in the config
// folders and then in the data folders' application folders.
QStringList mimeappsFiles() {
    // Each current desktop name, lowercased, gives a file such as gnome-mimeapps.list.
    QStringList desktops;
    for (const QString& d :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        desktops.append(d.toLower());
    QStringList files;
    auto addIn = [&](const QString& dir) {
        for (const QString& d : desktops)
            files.append(dir + u'/' + d + u"-mimeapps.list"_qs);
        files.append(dir + u"/mimeapps.list"_qs);
    };
    for (const QString& dir : configDirs())
        addIn(dir);
    for (const QString& dir : dataDirs())
        addIn(dir + u"/applications"_qs);
    return files;
}

// The type and the kinds it is a special case of, most specific first; "any data" left out,
// since every application that opens bytes of any kind would answer it.
QStringList typeAndAncestors(const QString& mimeType) {
    // Built once and kept for every later call.
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(mimeType);
    // An unknown name is kept as given, without ancestors, so lists that name it literally can
    // still match.
    QStringList types{type.isValid() ? type.name() : mimeType};
    if (type.isValid())
        types += type.allAncestors();
    types.removeAll(u"application/octet-stream"_qs);
    types.removeDuplicates();
    return types;
}

bool hasCategory(const TDesktopApplication& a, const QString& category) {
    return a.Categories.contains(category, Qt::CaseInsensitive);
}

} // namespace

// Answers nothing when there is no [Desktop Entry] group, the type is not Application, the entry
// is hidden, Exec or Name is empty, or TryExec is not found.
std::optional<TDesktopApplication> DesktopApplications::ReadEntry(const QString& path,
                                                                  const QString& id) {
    const Groups groups = readGroups(path);
    const auto group = groups.find(u"Desktop Entry"_qs);
    if (group == groups.end())
        return std::nullopt;
    const auto& keys = group->second;
    auto value = [&](const QString& key) {
        const auto it = keys.find(key);
        return it == keys.end() ? QString() : unescapeValue(it->second);
    };
    if (value(u"Type"_qs) != u"Application"_qs || value(u"Hidden"_qs) == u"true"_qs)
        return std::nullopt;
    TDesktopApplication a;
    a.Id = id;
    a.FilePath = path;
    a.Name = localized(keys, u"Name"_qs);
    a.Icon = value(u"Icon"_qs);
    a.Exec = value(u"Exec"_qs);
    a.Categories = listValue(keys.count(u"Categories"_qs) ? keys.at(u"Categories"_qs) : QString());
    a.MimeTypes = listValue(keys.count(u"MimeType"_qs) ? keys.at(u"MimeType"_qs) : QString());
    a.Terminal = value(u"Terminal"_qs) == u"true"_qs;
    if (a.Exec.isEmpty() || a.Name.isEmpty())
        return std::nullopt;
    const QString tryExec = value(u"TryExec"_qs);
    // An absolute TryExec must be executable; a bare name is searched on PATH.
    if (!tryExec.isEmpty() &&
        (QDir::isAbsolutePath(tryExec) ? !QFileInfo(tryExec).isExecutable()
                                       : QStandardPaths::findExecutable(tryExec).isEmpty()))
        return std::nullopt;
    return a;
}

// Each application appears once, at the first and best place it earns.
std::vector<TDesktopApplication> DesktopApplications::ForMimeType(const QString& mimeType) {
    const std::map<QString, TDesktopApplication> entries = installedEntries();
    // All the lists and caches are read once up front, since every type in the loop below consults
    // them.
    std::vector<Groups> lists;
    for (const QString& file : mimeappsFiles())
        if (QFileInfo::exists(file))
            lists.push_back(readGroups(file));
    std::vector<Groups> caches;
    for (const QString& dir : dataDirs())
        if (const QString cache = dir + u"/applications/mimeinfo.cache"_qs;
            QFileInfo::exists(cache))
            caches.push_back(readGroups(cache));

    std::vector<TDesktopApplication> result;
    QSet<QString> taken;
    // Adds an installed id not yet offered; an unknown, already offered or blocked id answers
    // false.
    auto take = [&](const QString& id) {
        const auto it = entries.find(id);
        if (it == entries.end() || taken.contains(id))
            return false;
        taken.insert(id);
        result.push_back(it->second);
        return true;
    };
    auto idsIn = [](const Groups& groups, const QString& group, const QString& type) {
        const auto g = groups.find(group);
        if (g == groups.end())
            return QStringList();
        const auto k = g->second.find(type);
        return k == g->second.end() ? QStringList() : listValue(k->second);
    };
    // Types run from most specific to most general, so applications for the type itself come
    // before those that only match an ancestor such as text/plain.
    for (const QString& type : typeAndAncestors(mimeType)) {
        QSet<QString> removed;
        for (const Groups& groups : lists)
            for (const QString& id : idsIn(groups, u"Removed Associations"_qs, type))
                removed.insert(id);
        // Removed ones are kept out for this type only; one a kind more specific already
        // offered stays.
        QStringList blocked;
        // Marking them as taken keeps take from adding them for this type.
        for (const QString& id : removed)
            if (!taken.contains(id)) {
                taken.insert(id);
                blocked.append(id);
            }
        // The default: the first installed one of the most important file that names one.
        bool haveDefault = false;
        // At most one default per type: the first id in the most important file that is installed
        // and not yet offered.
        for (const Groups& groups : lists) {
            for (const QString& id : idsIn(groups, u"Default Applications"_qs, type))
                if ((haveDefault = take(id)))
                    break;
            if (haveDefault)
                break;
        }
        for (const Groups& groups : lists)
            for (const QString& id : idsIn(groups, u"Added Associations"_qs, type))
                take(id);
        // The order the desktop's caches give (what xdg-open and the file managers fall back
        // to), then the entries no cache lists yet.
        for (const Groups& cache : caches)
            for (const QString& id : idsIn(cache, u"MIME Cache"_qs, type))
                take(id);
        std::vector<const TDesktopApplication*> declaring;
        for (const auto& [id, application] : entries)
            if (application.MimeTypes.contains(type, Qt::CaseInsensitive) && !taken.contains(id))
                declaring.push_back(&application);
        // Entries that no list or cache names are ordered by their names, locale-aware.
        std::sort(declaring.begin(), declaring.end(), [](const auto* a, const auto* b) {
            return QString::localeAwareCompare(a->Name, b->Name) < 0;
        });
        for (const TDesktopApplication* application : declaring)
            take(application->Id);
        // Unblocking after the type lets a removed application still appear for a more general
        // ancestor.
        for (const QString& id : blocked)
            taken.remove(id);
    }
    return result;
}

// The default is the first of the ranked list.
std::optional<TDesktopApplication> DesktopApplications::DefaultFor(const QString& mimeType) {
    std::vector<TDesktopApplication> all = ForMimeType(mimeType);
    if (all.empty())
        return std::nullopt;
    return std::move(all.front());
}

// The first ranked application whose categories mark it as a drawing program and that is not also
// a Viewer.
std::optional<TDesktopApplication> DesktopApplications::ImageEditorFor(const QString& mimeType) {
    for (TDesktopApplication& a : ForMimeType(mimeType)) {
        const bool draws = hasCategory(a, u"RasterGraphics"_qs) ||
                           hasCategory(a, u"VectorGraphics"_qs) || hasCategory(a, u"2DGraphics"_qs);
        if (draws && !hasCategory(a, u"Viewer"_qs))
            return std::move(a);
    }
    return std::nullopt;
}

// Installed applications that declare at least one type, sorted by name.
std::vector<TDesktopApplication> DesktopApplications::All() {
    std::vector<TDesktopApplication> all;
    for (auto& [id, application] : installedEntries())
        if (!application.MimeTypes.isEmpty())
            all.push_back(std::move(application));
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
    return all;
}

// Unquoted spaces and tabs separate arguments, double quotes group, and % codes expand; on failure
// the error is set when asked for and an empty list is returned.
QStringList DesktopApplications::CommandLine(const TDesktopApplication& application,
                                             const QString& file, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return QStringList();
    };
    const QString& exec = application.Exec;
    QStringList args;
    QString current;
    bool inArgument = false; // an empty quoted argument is still an argument
    bool quoted = false;
    bool tookFile = false;
    auto endArgument = [&] {
        if (inArgument)
            args.append(current);
        current.clear();
        inArgument = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Inside quotes a backslash escapes only the four characters listed; before any other
            // it is kept.
            if (c == u'\\' && i + 1 < exec.size() && u"\"`$\\"_qs.contains(exec[i + 1]))
                current += exec[++i];
            else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%')
                current += exec[++i]; // a literal percent sign; no other code inside quotes
            else if (c == u'"')
                quoted = false;
            else
                current += c;
            continue;
        }
        // Repeated spaces add no empty arguments, since endArgument appends only an argument that
        // was started.
        if (c == u' ' || c == u'\t') {
            endArgument();
        } else if (c == u'"') {
            quoted = inArgument = true;
        } else if (c == u'%' && i + 1 < exec.size()) {
            switch (exec[++i].unicode()) {
            case 'f':
            case 'F':
                // Joined into the current word, so --file=%f becomes the one argument
                // --file=/path/doc.rtf.
                current += file;
                inArgument = tookFile = true;
                break;
            case 'u':
            case 'U':
                current += QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
                inArgument = tookFile = true;
                break;
            case 'i':
                // %i becomes two arguments, --icon and the icon name, or nothing when the entry
                // has no icon.
                if (!application.Icon.isEmpty()) {
                    endArgument();
                    args << u"--icon"_qs << application.Icon;
                }
                break;
            case 'c':
                current += application.Name;
                inArgument = true;
                break;
            case 'k':
                current += application.FilePath;
                inArgument = true;
                break;
            case '%':
                current += u'%';
                inArgument = true;
                break;
            default: // the deprecated and unknown codes stand for nothing
                break;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return fail(
            QObject::tr("The command line of %1 has an unclosed quote.").arg(application.Name));
    endArgument();
    if (args.isEmpty())
        return fail(QObject::tr("The command line of %1 is empty.").arg(application.Name));
    // With no file or URL code the file goes last, e.g. "prog -n" gives prog -n /path/doc.rtf.
    if (!tookFile)
        args.append(file);
    // Absolute program names must be executable; bare ones are searched on PATH.
    const QString program = args.first();
    const QString found = QDir::isAbsolutePath(program)
                              ? (QFileInfo(program).isExecutable() ? program : QString())
                              : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return fail(QObject::tr("%1 cannot start: the program %2 is not installed.")
                        .arg(application.Name, program));
    args[0] = found;
    if (application.Terminal) {
        const QString terminal = QStandardPaths::findExecutable(u"x-terminal-emulator"_qs);
        if (terminal.isEmpty())
            return fail(QObject::tr("%1 runs in a terminal, and no terminal is installed.")
                            .arg(application.Name));
        // Terminal entries run through x-terminal-emulator, with -e before the program and its
        // arguments.
        args = QStringList{terminal, u"-e"_qs} + args;
    }
    return args;
}

// Starts the program detached, in the file's folder and with the null device as standard input; a
// failed start sets the error when asked for.
bool DesktopApplications::Launch(const TDesktopApplication& application, const QString& file,
                                 QString* error) {
    QStringList args = CommandLine(application, file, error);
    if (args.isEmpty())
        return false;
    QProcess process;
    process.setProgram(args.takeFirst());
    process.setArguments(args);
    process.setWorkingDirectory(QFileInfo(file).absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = QObject::tr("%1 could not be started: %2")
                         .arg(application.Name, process.errorString());
        return false;
    }
    return true;
}
