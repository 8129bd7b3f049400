/*
 * Answers project lookups from records kept in memory while the registry's stamp is unchanged.
 * resolve takes a stamp, reuses the cached list if it carries an equal one, else loads the list
 * and stores both together; resolve_project_in then picks the project.
 */
#include "projects/registry_cache.h"

#include <sys/stat.h>

#include "projects/registry.h"

namespace vorlin::projects {

RegistryCache::Stamp RegistryCache::current_stamp() const {
  Stamp stamp;
  // Taken before the stat: a save that lands in between makes the next request read again.
  stamp.saves = registry_save_count();
  struct stat info {};
  if (::stat(registry_path_.c_str(), &info) == 0) {
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified_ns =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  }
  return stamp;
}

shell::CommandResult<Project> RegistryCache::resolve(const std::optional<std::string>& project_id) {
  // The stamp is older than the records loaded below, so a file replaced in between is noticed on
  // the next call.
  const Stamp stamp = current_stamp();
  std::shared_ptr<const std::vector<Project>> projects;
  {
    std::lock_guard lock(mutex_);
    // The local shared_ptr keeps this list alive after the lock is released, even if another
    // thread swaps in a newer one.
    if (stamp_ == stamp) projects = projects_;
  }
  if (!projects) {
    auto loaded = load_projects(registry_path_);
    if (!loaded) return std::unexpected(std::move(loaded.error()));
    projects = std::make_shared<const std::vector<Project>>(std::move(*loaded));
    std::lock_guard lock(mutex_);
    stamp_ = stamp;
    projects_ = projects;
  }
  return resolve_project_in(*projects, project_id);
}

}  // namespace vorlin::projects
