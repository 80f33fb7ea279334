#pragma once
// CFilesTree: the project folder as the Files pane shows it, a tree read one folder at a time.
// A folder is read when the user first expands it and re-read when a watch says it changed;
// the shown rows are the tree flattened, each folder's entries under it, one level deeper.

#include <memory>
#include <string>
#include <vector>

#include "os/FolderListing.h"

class CFilesTree
{
public:
    struct Node
    {
        std::string name;
        bool bFolder = false;
        bool bSkipped = false;
        bool bExpanded = false;
        bool bRead = false; // its entries have been read (folders)
        std::string error;  // why they could not be, when they could not
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
    };
    struct Row
    {
        Node* node = nullptr;
        int depth = 0;
    };

    // Shows `folder` (absolute, without a trailing slash but for "/"), its entries read.
    void SetRoot(const std::string& folder);
    const std::string& GetRoot() const { return m_root; }
    bool GetShowHidden() const { return m_bShowHidden; }
    // Hidden names shown or not: every folder read so far is read again.
    void SetShowHidden(bool bShow);

    const std::vector<Row>& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // Null, "" or -1 outside the rows.
    Node* NodeAt(int row) const;
    std::string PathAt(int row) const;
    std::string PathOf(const Node* node) const;
    // The row of the entry at path, -1 when it is not shown (its folder is collapsed).
    int FindRow(const std::string& path) const;
    // "  ▸ name/" for a closed folder, "  ▾ name/" for an open one, "    name" for a file.
    std::string RowText(int row) const;

    // Opens or closes the folder at row (reading it the first time); false for a file.
    bool Expand(int row);
    bool Collapse(int row);

    // Reads the folder at path again, keeping what is open under the entries that stay.
    // True when its shown entries changed.
    bool Refresh(const std::string& folder);
    // The folders whose entries are shown: the root and every open folder under open ones.
    std::vector<std::string> ShownFolders() const;

private:
    void Read(Node& folder);
    void Flatten();
    void FlattenInto(Node& folder, int depth);
    Node* FindNode(const std::string& path) const;
    void RefreshRead(Node& folder);

    std::string m_root;
    std::unique_ptr<Node> m_pRoot;
    bool m_bShowHidden = false;
    std::vector<Row> m_rows;
};
