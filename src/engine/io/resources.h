// Resources by path: "Music/Click" names assets/Music/Click plus the ending of its kind. Asset
// folders are searched in order (folders given with --assets first, then the game's own); each
// resource is loaded once and cached. A path that holds nothing gives an empty pointer; a file
// that is there but broken raises LoadError.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace eng {

class Resources;

// Each resource type says what it is called in messages, its file ending and how it loads:
//   static constexpr const char* kind; static constexpr const char* extension;
//   static std::shared_ptr<R> load(const std::string& file, const std::string& path, Resources&);
// and may name a second ending, looked for when no folder has the first:
//   static constexpr const char* alternative;
template <class R>
struct ResourceKind;

class Resources {
public:
    explicit Resources(std::vector<std::string> folders = {});

    // Adds a folder searched before those already known.
    void addFolderFirst(const std::string& folder);
    const std::vector<std::string>& folders() const { return folders_; }

    // The file for a resource path and ending, or an empty string when no folder has it.
    std::string locate(const std::string& path, const std::string& extension) const;

    template <class R>
    std::shared_ptr<R> load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(R)), path);
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<R>(it->second);
        std::shared_ptr<R> loaded;
        std::string file = locate(path, ResourceKind<R>::extension);
        if constexpr (requires { ResourceKind<R>::alternative; })
            if (file.empty()) file = locate(path, ResourceKind<R>::alternative);
        if (!file.empty()) loaded = ResourceKind<R>::load(file, path, *this);
        cache_[key] = loaded;
        return loaded;
    }
    void clear() { cache_.clear(); }

private:
    std::vector<std::string> folders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

// The game's own asset folder, found from the program's place: "assets" beside it (a build tree,
// the browser) or "../share/<game>" (installed).
std::string defaultAssetFolder();

}  // namespace eng
