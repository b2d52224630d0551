/*
 * Builds a failure message by looking the error up in two constant tables: the failed step picks
 * the first line and takes the path, and the error number picks the cause on the second. A failed
 * save adds a third line. RethrowForPlayer enters from a catch block and throws the finished text
 * as a std::runtime_error; no state is kept between calls.
 */
#include "app/FileErrorText.h"

#include "app/FilePath.h"
#include "app/Utf8.h"
#include "savedata/FileServices.h"
#include "savedata/SystemErrors.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

struct StepText {
    savedata::FileStep step;
    const char* text;  // %1 is the file
};

// "Windows' own file errors name the file": each line says which file and what was being done.
constexpr StepText kStepTexts[] = {
    {savedata::FileStep::Size, "ファイル「%1」の大きさを調べられませんでした。"},
    {savedata::FileStep::Open, "ファイル「%1」を読み書きのために開けませんでした。"},
    {savedata::FileStep::Read, "ファイル「%1」を読み込めませんでした。"},
    {savedata::FileStep::Write, "ファイル「%1」に書き込めませんでした。"},
    {savedata::FileStep::Flush, "ファイル「%1」に書き込んだ内容をディスクへ書き出せませんでした。"},
    {savedata::FileStep::Close, "ファイル「%1」を閉じられませんでした。"},
};

constexpr const char* kNotPermitted =
    "このファイルへの書き込みが許可されていません。読み取り専用になっていないか確かめてください。";
constexpr const char* kInUse = "ほかのプログラムがこのファイルを使っています。";

struct CauseText {
    savedata::FileProblem problem;
    const char* text;
};

// The causes a player can do something about; any other keeps the operating system's own words alone.
constexpr CauseText kCauseTexts[] = {
    {savedata::FileProblem::NotPermitted, kNotPermitted},
    {savedata::FileProblem::ReadOnlyMedium, "ファイルのある場所（ディスクやメモリーカード）が読み取り専用です。"},
    {savedata::FileProblem::Missing, "ファイルが見つかりません。選んだ後に移動または削除されたかもしれません。"},
    {savedata::FileProblem::DiskFull, "ディスクの空きがありません。"},
    {savedata::FileProblem::QuotaFull, "ディスクの使用量の上限に達しています。"},
    {savedata::FileProblem::Medium, "ディスクとの読み書きに失敗しました。ディスクやケーブルの接続を確かめてください。"},
    {savedata::FileProblem::InUse, kInUse},
    {savedata::FileProblem::IsDirectory, "ファイルではなくフォルダーです。"},
};

// A failure without an error number: the file is shorter than the transfer needs.
constexpr const char* kCutShort =
    "ファイルが途中で終わっています。選んだ後にほかのプログラムが短くしたかもしれません。";

QString CauseOf(const savedata::FileError& error)
{
    const int number = error.ErrorNumber();
    // Zero is tested first, because without an error number there is no system text or problem
    // kind to look up.
    if (number == 0)
        return QString::fromUtf8(kCutShort);
    const QString system = QString::fromStdString(savedata::SystemErrorText(number));
    const savedata::FileProblem problem = savedata::ProblemOf(number);
    // A matching row is shown first and the system's own words follow in full-width brackets, so
    // the exact error is still on screen.
    for (const CauseText& cause : kCauseTexts) {
        if (cause.problem == problem)
            return QString::fromUtf8(cause.text) + QStringLiteral("（") + system + QStringLiteral("）");
    }
    return QStringLiteral("原因: ") + system;
}

}  // namespace

QString FileErrorText(const savedata::FileError& error, FileCommand command)
{
    const QString file = QDir::toNativeSeparators(QStringFromPath(error.Path()));
    QString step;
    // A step without a row would leave the first line empty, so a new FileStep needs its row in
    // kStepTexts. A file name that itself contains %1 stays intact, since arg does not scan the
    // text it inserts.
    for (const StepText& row : kStepTexts) {
        if (row.step == error.Step())
            step = QString::fromUtf8(row.text).arg(file);
    }
    QString text = step + QLatin1Char('\n') + CauseOf(error);
    if (command == FileCommand::Save)
        text += QStringLiteral("\nセーブデータの保存は完了していません。");
    return text;
}

void RethrowForPlayer(FileCommand command)
{
    // The bare throw raises the exception being handled again so that its type can be tested here;
    // with none being handled it ends the program through std::terminate.
    try {
        throw;
    } catch (const savedata::FileError& error) {
        throw std::runtime_error(ToUtf8(FileErrorText(error, command)));
    }
}
