#include "platform/form/qt/shell_icons.h"

#include <windows.h>
// After windows.h, which they build on.
#include <objbase.h>
#include <shellapi.h>

#include <QImage>
#include <QPixmap>
#include <QString>

#include "platform/mime/mime_icons.h"

namespace {

// The shell's icon of a file named name, by its extension and attributes
// alone: SHGFI_USEFILEATTRIBUTES keeps the shell from opening the file.
void AddShellIcon(const std::wstring& name, UINT size, QIcon& icon) {
  SHFILEINFOW info{};
  if (SHGetFileInfoW(name.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                     SHGFI_ICON | SHGFI_USEFILEATTRIBUTES | size) == 0 ||
      info.hIcon == nullptr)
    return;
  const QImage image = QImage::fromHICON(info.hIcon);
  DestroyIcon(info.hIcon);
  if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
}

}  // namespace

QIcon ShellIconOfType(const MimeDatabase* database, std::string_view typeName) {
  if (database == nullptr) return {};
  const uint32_t type = MimeTypeNamed(*database, typeName);
  if (type == NoMimeType) return {};
  const std::string extension = MimeTypeExtension(*database, type);
  if (extension.empty()) return {};
  const std::wstring name = L"file" + QString::fromStdString(extension).toStdWString();
  // The shell asks for a COM apartment on this thread; one already there stays.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  QIcon icon;
  AddShellIcon(name, SHGFI_SMALLICON, icon);
  AddShellIcon(name, SHGFI_LARGEICON, icon);
  if (SUCCEEDED(com)) CoUninitialize();
  return icon;
}
