// Several files of one folder looked for with a single scan of it.
#pragma once

#include <string>
#include <vector>

namespace qorvel {

// For each path, what TrouverFichiers gives for it (every existing name that
// matches its name without regard to case, sorted, joined to the folder as the
// path gives it), with one scan of the folder of the first path for all the paths
// that lie in it; a path of another folder is looked for on its own. With lu,
// says whether that folder was listed: when it was, nothing bears the name of a
// path of it (a name given) for which nothing was found.
std::vector<std::vector<std::string>> TrouverFichiersDUnDossier(const std::vector<std::string>& chemins,
                                                                bool* lu = nullptr);

} // namespace qorvel
