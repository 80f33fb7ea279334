#include "perl/PerlLexerInternal.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace perllex
{
namespace
{

// Far more than any text needs; past it a here-document is no longer followed rather than
// letting a pathological text grow the table without end.
constexpr std::size_t kMaxStates = 1u << 22;

class CHeredocTable
{
public:
    ParseCookie Intern(ParseCookie resume, const CPendingHeredoc* first, std::size_t count)
    {
        std::string key(reinterpret_cast<const char*>(&resume), sizeof resume);
        for (std::size_t i = 0; i < count; ++i)
        {
            const std::uint32_t length = static_cast<std::uint32_t>(first[i].terminator.size());
            key += first[i].indented ? '~' : '<';
            key.append(reinterpret_cast<const char*>(&length), sizeof length);
            key += first[i].terminator;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_ids.find(key);
        if (found != m_ids.end())
            return found->second;
        if (m_states.size() >= kMaxStates)
            return resume;
        const ParseCookie id = InternedBit | static_cast<ParseCookie>(m_states.size());
        m_states.push_back(CHeredocState{resume, {first, first + count}});
        m_ids.emplace(std::move(key), id);
        return id;
    }

    const CHeredocState* Find(ParseCookie id)
    {
        if ((id & InternedBit) == 0)
            return nullptr;
        const std::size_t index = id & ~InternedBit;
        std::lock_guard<std::mutex> lock(m_mutex);
        // A deque keeps its elements in place as it grows, so the pointer stays good.
        return index < m_states.size() ? &m_states[index] : nullptr;
    }

private:
    std::mutex m_mutex;
    std::deque<CHeredocState> m_states;
    std::unordered_map<std::string, ParseCookie> m_ids;
};

CHeredocTable& Table()
{
    static CHeredocTable s_table;
    return s_table;
}

} // namespace

ParseCookie InternHeredocState(ParseCookie resume, const CPendingHeredoc* first, std::size_t count)
{
    if (count == 0)
        return resume;
    return Table().Intern(resume, first, count);
}

const CHeredocState* FindHeredocState(ParseCookie id)
{
    return Table().Find(id);
}

} // namespace perllex
