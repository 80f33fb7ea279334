#pragma once
// The places the caret jumped from, for Back and Forward, as a browser keeps its pages: a
// jump records where it left, Back returns there and keeps the place it leaves for Forward,
// a new jump after Back forgets the way forward. Places name their document by its serial,
// so a closed document's places are passed over and dropped.

#include <deque>
#include <functional>

struct NavigationPlace
{
    int nDocSerial = 0;
    int line = 0;
    int column = 0;

    bool operator==(const NavigationPlace&) const = default;
};

class CNavigationHistory
{
public:
    static constexpr std::size_t MaxPlaces = 100;

    // A jump from `from`: kept unless it is the place recorded last; Forward's places go.
    void Record(const NavigationPlace& from);
    // Where Back goes from `current`, which Forward then returns to; false (nothing changed)
    // when no place of an open document is left. isOpen tells a serial's document is open.
    bool Back(const NavigationPlace& current, const std::function<bool(int)>& isOpen,
              NavigationPlace& to);
    bool Forward(const NavigationPlace& current, const std::function<bool(int)>& isOpen,
                 NavigationPlace& to);
    // Drops every place of a document (closed).
    void DropDocument(int nDocSerial);

    bool CanGoBack() const { return !m_back.empty(); }
    bool CanGoForward() const { return !m_forward.empty(); }
    std::size_t BackCount() const { return m_back.size(); }

private:
    static void Push(std::deque<NavigationPlace>& places, const NavigationPlace& place);
    std::deque<NavigationPlace> m_back;    // the newest last
    std::deque<NavigationPlace> m_forward; // the nearest last
};
