/*
 * Holds a folder as a tree of nodes read on demand, and a flat list of the rows open to view. Read
 * fills one folder from ListFolder and keeps the nodes of entries that stay; Flatten then rebuilds
 * m_rows from the tree. The rows hold bare pointers into the tree, so a read that may drop nodes
 * has to be followed by Flatten before a row is used again. Paths are not stored but built from
 * the parent links.
 */
#include "app/FilesTree.h"

#include <map>

void CFilesTree::SetRoot(const std::string& folder)
{
    m_root = folder;
    while (m_root.size() > 1 && m_root.back() == '/')
        m_root.pop_back();
    m_pRoot = std::make_unique<Node>();
    m_pRoot->bFolder = true;
    m_pRoot->bExpanded = true;
    Read(*m_pRoot);
    Flatten();
}

void CFilesTree::SetShowHidden(bool bShow)
{
    if (bShow == m_bShowHidden)
        return;
    m_bShowHidden = bShow;
    if (m_pRoot)
        RefreshRead(*m_pRoot);
    Flatten();
}

// The folder itself is read first, since that may drop children, and only those that stay are gone
// into. Closed folders that were read once are read too, so opening them later shows the new
// setting.
void CFilesTree::RefreshRead(Node& folder)
{
    if (!folder.bRead)
        return;
    Read(folder);
    for (auto& child : folder.children)
        if (child->bFolder)
            RefreshRead(*child);
}

CFilesTree::Node* CFilesTree::NodeAt(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)].node;
}

std::string CFilesTree::PathOf(const Node* node) const
{
    if (!node)
        return {};
    std::string tail;
    // The root has no parent and ends the walk, so its own name is not used; for the root itself
    // the tail stays empty.
    for (const Node* at = node; at && at->parent; at = at->parent)
        tail = "/" + at->name + tail;
    return m_root == "/" ? (tail.empty() ? m_root : tail) : m_root + tail;
}

std::string CFilesTree::PathAt(int row) const
{
    const Node* node = NodeAt(row);
    return node ? PathOf(node) : std::string();
}

CFilesTree::Node* CFilesTree::FindNode(const std::string& path) const
{
    if (!m_pRoot)
        return nullptr;
    if (path == m_root)
        return m_pRoot.get();
    const std::string prefix = m_root == "/" ? m_root : m_root + "/";
    // The slash at the prefix's end keeps "/home/ab" from counting as inside "/home/a".
    if (path.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    Node* at = m_pRoot.get();
    std::size_t start = prefix.size();
    // A folder not read yet has no children, so a path below it finds nothing.
    while (at && start <= path.size())
    {
        const std::size_t slash = path.find('/', start);
        const std::string name =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Node* next = nullptr;
        for (const auto& child : at->children)
            if (child->name == name)
                next = child.get();
        at = next;
        if (slash == std::string::npos)
            return at;
        start = slash + 1;
    }
    return nullptr;
}

int CFilesTree::FindRow(const std::string& path) const
{
    const Node* node = FindNode(path);
    if (!node || node == m_pRoot.get())
        return -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].node == node)
            return static_cast<int>(i);
    return -1;
}

std::string CFilesTree::RowText(int row) const
{
    const Node* node = NodeAt(row);
    if (!node)
        return {};
    std::string text(static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)].depth) * 2,
                     ' ');
    if (node->bFolder)
        text += (node->bExpanded ? "\xE2\x96\xBE " : "\xE2\x96\xB8 ") + node->name + "/";
    else
        text += "  " + node->name;
    return text;
}

bool CFilesTree::Expand(int row)
{
    Node* node = NodeAt(row);
    if (!node || !node->bFolder || node->bExpanded)
        return false;
    // A failed read sets bRead too, so opening the folder again does not retry it; Refresh does.
    if (!node->bRead)
        Read(*node);
    node->bExpanded = true;
    Flatten();
    return true;
}

bool CFilesTree::Collapse(int row)
{
    Node* node = NodeAt(row);
    if (!node || !node->bFolder || !node->bExpanded)
        return false;
    // The children keep their own bExpanded, so opening the folder again brings back what was open
    // inside.
    node->bExpanded = false;
    Flatten();
    return true;
}

bool CFilesTree::Refresh(const std::string& folder)
{
    Node* node = FindNode(folder);
    if (!node || !node->bFolder || !node->bRead)
        return false;
    std::vector<std::string> before;
    for (const auto& child : node->children)
        before.push_back(std::string(child->bFolder ? "d" : "f") + child->name);
    Read(*node);
    std::vector<std::string> after;
    for (const auto& child : node->children)
        after.push_back(std::string(child->bFolder ? "d" : "f") + child->name);
    // Equal lists mean Read kept the same nodes in the same order, so the pointers in m_rows still
    // hold without Flatten.
    if (before == after && node->error.empty())
        return false;
    Flatten();
    return true;
}

std::vector<std::string> CFilesTree::ShownFolders() const
{
    std::vector<std::string> folders;
    if (!m_pRoot)
        return folders;
    folders.push_back(m_root);
    for (const Row& row : m_rows)
        if (row.node->bFolder && row.node->bExpanded)
            folders.push_back(PathOf(row.node));
    return folders;
}

void CFilesTree::Read(Node& folder)
{
    std::vector<FolderEntry> entries;
    folder.error.clear();
    if (!ListFolder(PathOf(&folder), m_bShowHidden, entries, folder.error))
        entries.clear();
    // Entries that stay keep their node, and with it what is open under them.
    std::map<std::string, std::unique_ptr<Node>> old;
    // The kind is part of the key: a folder that replaces a file of the same name gets a new node.
    // What is left in the map is freed on return, with all below it.
    for (auto& child : folder.children)
        old[(child->bFolder ? "d" : "f") + child->name] = std::move(child);
    folder.children.clear();
    folder.children.reserve(entries.size());
    for (FolderEntry& entry : entries)
    {
        // Looked up before the name is moved out of the entry below.
        auto it = old.find((entry.bFolder ? "d" : "f") + entry.name);
        std::unique_ptr<Node> node;
        if (it != old.end())
            node = std::move(it->second);
        else
        {
            node = std::make_unique<Node>();
            node->name = std::move(entry.name);
            node->bFolder = entry.bFolder;
        }
        node->bSkipped = entry.bSkipped;
        node->parent = &folder;
        folder.children.push_back(std::move(node));
    }
    folder.bRead = true;
}

void CFilesTree::Flatten()
{
    m_rows.clear();
    if (m_pRoot)
        FlattenInto(*m_pRoot, 0);
}

void CFilesTree::FlattenInto(Node& folder, int depth)
{
    for (auto& child : folder.children)
    {
        m_rows.push_back({child.get(), depth});
        if (child->bFolder && child->bExpanded)
            FlattenInto(*child, depth + 1);
    }
}
