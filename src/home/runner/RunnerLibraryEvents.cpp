#include "home/runner/RunnerLibrary.h"

namespace core {

void RunnerLibrary::OnGameEvent(const std::string&, const std::string&, const std::string&) {}
void RunnerLibrary::OnPlayNewBook(const LibraryData::Book&) {}
void RunnerLibrary::Play(const std::string&, int) {}
void RunnerLibrary::PlayNoTicket(const std::string&, int) {}
void RunnerLibrary::SetPendingDownloadNextEvent(PendingDownloadInfo info) {
    pendingBookDownload = std::move(info);
}
void RunnerLibrary::OnFinishDownload(DownloadManager::Error) {}
void RunnerLibrary::OnNeedsDownload(int) {}
void RunnerLibrary::OnCompletedLoadPackage(const std::string&) {}
bool RunnerLibrary::IsPackageNeededNow(const std::string&) {
    return false;
}

}  // namespace core
