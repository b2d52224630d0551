/*
 * Runs the shell's IFileOpenDialog modally for one existing file and returns its path. Creating
 * the dialog, showing it and fetching the path are nested, so a cancel or a failure in any of them
 * ends in the same empty string.
 */
#include "app/OpenDialogWindows.h"

#include <QWidget>

#include <shobjidl.h>
#include <string>
#include <windows.h>

QString ChooseWithWindowsOpenDialog(QWidget* parent, const QString& filter)
{
    // Qt has the apartment set up already; a call that did set it up is balanced at the end.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    QString chosen;
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        // The whole text names the filter; the part in its last parentheses filters.
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
        const std::wstring name = filter.toStdWString();
        // For "Save (*.srm)", open is 5 and close is 11, so mid(6, 5) gives "*.srm"; without a
        // pair of parentheses every file is shown.
        const std::wstring patterns =
            (open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : QStringLiteral("*")).toStdWString();
        // Holds bare pointers into both strings, which must therefore outlive SetFileTypes.
        const COMDLG_FILTERSPEC fileTypes{name.c_str(), patterns.c_str()};
        dialog->SetFileTypes(1, &fileTypes);
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        // FOS_FORCEFILESYSTEM limits the choice to items that have the file system path asked for
        // below.
        dialog->SetOptions(options | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM);
        HWND owner = parent != nullptr ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
        IShellItem* item = nullptr;
        // Show returns a failure code on cancel, so GetResult is then skipped.
        if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                chosen = QString::fromWCharArray(path);
                CoTaskMemFree(path);
            }
            item->Release();
        }
        dialog->Release();
    }
    // S_FALSE, meaning already initialized, also counts as success and needs its CoUninitialize.
    if (SUCCEEDED(com))
        CoUninitialize();
    return chosen;
}
