// The drive search of the settings migration: every folder of the fixed
// drives that holds the INI file of an earlier version or edition, apart
// from the program's own folder, and the folder of the newest such file.
#pragma once

#include <string>
#include <vector>

class COldInstallSearch
{
public:
    // programFolder with a trailing backslash.
    explicit COldInstallSearch(const std::string& programFolder);

    // Searches every fixed drive from A to Z; 1 when a match outside the
    // program's folder was found (the chosen folder is then the newest's).
    int SearchDrives();
    // Searches one folder's tree (folder with a trailing backslash).
    void SearchTree(const std::string& folder);
    // 1 when a match was found so far; sets the chosen folder.
    int Finish();

    // One entry per matching file, in the order found: a folder holding
    // two of the names is listed twice.
    const std::vector<std::string>& Found() const { return m_found; }
    void ClearFound() { m_found.clear(); }
    // The folder of the newest match (trailing backslash), or "".
    const std::string& Chosen() const { return m_chosen; }
    void SetChosen(const std::string& folder) { m_chosen = folder; }
    // Folders walked, for the benchmark.
    long FoldersWalked() const { return m_walked; }

    // One of "DERIDOD.INI", "NORVAT.INI", "NORVZL.INI", in any case.
    static bool IsRecognisedIni(const char* name);

private:
    void searchFolder(const std::string& folder);

    std::string m_programFolder;
    std::vector<std::string> m_found;
    std::string m_newestFolder, m_chosen;
    unsigned long long m_newest = 0;
    bool m_any = false;
    long m_walked = 0;
};
