// The selection clause read and evaluated over the columnar copy. The clause
// is read with SQL's precedence (OR below AND below NOT below comparisons,
// BETWEEN's own AND); only comparisons of a bldchar column with a whole
// number are taken, anything else is left to SQLite.
#include <QVector>
#include <algorithm>
#include <functional>
#include <climits>
#include <cmath>
#include <memory>

#include "description/description.h"
#include "estimation/parallel.h"
#include "estimation/selection.h"
#include "estimation/surveystore.h"

namespace veska {

namespace {

// A clause goes through three stages: tokenize() cuts it into tokens, Parser turns these into a
// tree of Nodes whose leaves are ranges over single columns, and evaluate() fills a byte mask for
// one chunk of rows at a time. select() runs them in that order, spreads the chunks over tasks and
// returns the matching row positions in ascending order. A failure in the first two stages means
// the clause is not taken, which differs from a selection without rows. isPlainCondition() uses
// the first two stages alone, and intersect() and unite() rely on the ascending order.
struct Token {
    enum Kind { Name, Number, Op, LParen, RParen, End } kind = End;
    QString text;
    double number = 0;
};

// Splits the clause into tokens; false for anything outside the taken forms.
bool tokenize(const QString &s, QVector<Token> *out)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            out->append({Token::LParen, QStringLiteral("("), 0});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out->append({Token::RParen, QStringLiteral(")"), 0});
            ++i;
        } else if (c.isDigit()) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            // Only whole numbers: they compare exactly with any stored value.
            if (j < n && (s[j] == QLatin1Char('.') || s[j].isLetter() || s[j] == QLatin1Char('_')))
                return false;
            const QString digits = s.mid(i, j - i);
            // Fifteen digits stay below 2^53, so the double holds the number exactly; a longer
            // literal could be rounded and then match the wrong rows.
            if (digits.size() > 15)
                return false;
            out->append({Token::Number, digits, digits.toDouble()});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('"')) {
            // A name, maybe qualified, each part plain, [bracketed] or "quoted".
            QString name;
            // One round reads one part and goes on only after a dot, so bldchar.[TypeHUQ] becomes
            // the single name bldchar.TypeHUQ. A dot with nothing after it fails in the next
            // round.
            for (;;) {
                if (i < n && (s[i] == QLatin1Char('[') || s[i] == QLatin1Char('"'))) {
                    const QChar close = s[i] == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
                    const int j = int(s.indexOf(close, i + 1));
                    if (j < 0)
                        return false;
                    const QString part = s.mid(i + 1, j - i - 1);
                    // The brackets are dropped and the name is later split at its dots, so a dot
                    // inside a part could no longer be told from a separator.
                    if (part.contains(QLatin1Char('"')) || part.contains(QLatin1Char('.')))
                        return false;
                    name += part;
                    i = j + 1;
                } else {
                    int j = i;
                    while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')) && s[j].unicode() < 128)
                        ++j;
                    if (j == i)
                        return false;
                    name += s.mid(i, j - i);
                    i = j;
                }
                if (i < n && s[i] == QLatin1Char('.')) {
                    name += QLatin1Char('.');
                    ++i;
                    continue;
                }
                break;
            }
            out->append({Token::Name, name, 0});
        } else if (c == QLatin1Char('-')) {
            // A minus only before a number: a negative literal.
            if (i + 1 < n && s[i + 1].isDigit()) {
                int j = i + 1;
                while (j < n && s[j].isDigit())
                    ++j;
                if (j < n && (s[j] == QLatin1Char('.') || s[j].isLetter() || s[j] == QLatin1Char('_')))
                    return false;
                const QString digits = s.mid(i, j - i);
                // The minus counts as a character here, so the limit is the same fifteen digits as
                // for a positive number.
                if (digits.size() > 16)
                    return false;
                out->append({Token::Number, digits, digits.toDouble()});
                i = j;
            } else {
                return false;
            }
        } else {
            // The order matters because the first match wins: were "<" tried before "<=", the text
            // "<= 5" would give "<" and then a stray "=".
            static const char *const ops[] = {"<>", "!=", "<=", ">=", "==", "=", "<", ">"};
            bool found = false;
            for (const char *op : ops) {
                const QLatin1String o(op);
                if (s.mid(i, o.size()) == o) {
                    out->append({Token::Op, QString(o), 0});
                    i += int(o.size());
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
        }
    }
    // The closing End token lets the parser look at the current token without a bounds check: it
    // steps forward only after matching some other kind, so it never passes the end.
    out->append({Token::End, QString(), 0});
    return true;
}

// A comparison of one column with whole-number bounds.
struct Leaf {
    // Not owned: it is whatever the resolver returned, and must stay valid as long as the tree is
    // used.
    const Criterion *column = nullptr;
    // Both sides start open, so a one-sided comparison sets just one of them: "x >= 3" becomes [3,
    // infinity].
    double lo = -INFINITY, hi = INFINITY; // inclusive bounds
    bool negate = false;                  // true: outside [lo, hi]
};

// And and Or nodes hold two or more kids and a Not node exactly one; leaf has meaning only in a
// Compare node.
struct Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::vector<Node> kids;
    Leaf leaf;
};

// The column a name in the clause stands for; null when it is not taken.
using Resolver = std::function<const Criterion *(const QString &name)>;

// A recursive descent parser with one method per level of precedence, the loosest outermost. It
// keeps a reference to the tokens, so the caller's vector must outlive it. After a false return
// the output node may be half filled and must not be used.
class Parser {
public:
    Parser(const QVector<Token> &tokens, Resolver resolve) : t_(tokens), resolve_(std::move(resolve)) { }

    bool parse(Node *out)
    {
        if (!orExpr(out))
            return false;
        // Leftover tokens refuse the clause as a whole, so "a = 1 b = 2" fails instead of being
        // read as "a = 1".
        return peek().kind == Token::End;
    }

private:
    const Token &peek() const { return t_[pos_]; }
    bool keyword(const char *word) const
    {
        // This only looks; the caller steps over the word once it has decided to take it.
        return peek().kind == Token::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    // The terms of OR are whole AND chains, so "a = 1 OR b = 2 AND c = 3" becomes Or(a = 1, And(b
    // = 2, c = 3)).
    bool orExpr(Node *out) { return chain(out, "OR", Node::Or, &Parser::andExpr); }
    bool andExpr(Node *out) { return chain(out, "AND", Node::And, &Parser::notExpr); }

    // Terms joined by the keyword: one term alone stands for itself,
    // more become the kids of one node of that kind.
    bool chain(Node *out, const char *word, Node::Kind kind, bool (Parser::*term)(Node *))
    {
        // The first term is parsed into a local node because only the token after it tells whether
        // it stands alone or becomes a kid.
        Node first;
        if (!(this->*term)(&first))
            return false;
        if (!keyword(word)) {
            *out = std::move(first);
            return true;
        }
        out->kind = kind;
        out->kids.push_back(std::move(first));
        while (keyword(word)) {
            ++pos_;
            Node next;
            if (!(this->*term)(&next))
                return false;
            out->kids.push_back(std::move(next));
        }
        return true;
    }

    bool notExpr(Node *out)
    {
        // NOT takes the whole comparison after it: "NOT a = 1" is Not(a = 1). The recursion also
        // accepts repeated NOTs, one node for each.
        if (keyword("NOT")) {
            ++pos_;
            out->kind = Node::Not;
            out->kids.resize(1);
            return notExpr(&out->kids[0]);
        }
        return primary(out);
    }

    bool primary(Node *out)
    {
        // Parentheses enclose conditions, not operands, so "(a = 1 OR b = 2)" is taken while "(a)
        // = 1" and "a = (1)" are refused.
        if (peek().kind == Token::LParen) {
            ++pos_;
            if (!orExpr(out) || peek().kind != Token::RParen)
                return false;
            ++pos_;
            return true;
        }
        return comparison(out);
    }

    // A column (bldchar, qualified or not) or a whole number.
    bool operand(const Criterion **column, double *number)
    {
        // On success exactly one result is set: a null column tells the caller that a number was
        // read.
        const Token &tok = peek();
        *column = nullptr;
        if (tok.kind == Token::Number) {
            *number = tok.number;
            ++pos_;
            return true;
        }
        if (tok.kind != Token::Name)
            return false;
        // Without this list a keyword in the place of an operand would go to the resolver and
        // could be taken for a column name.
        static const char *const reserved[] = {"AND", "OR", "NOT", "BETWEEN", "NULL", "IS", "IN", "LIKE"};
        for (const char *r : reserved)
            if (tok.text.compare(QLatin1String(r), Qt::CaseInsensitive) == 0)
                return false;
        const Criterion *c = resolve_(tok.text);
        if (!c || c->type == Criterion::Type::Unusable)
            return false;
        *column = c;
        ++pos_;
        return true;
    }

    bool comparison(Node *out)
    {
        const Criterion *left = nullptr, *right = nullptr;
        double a = 0, b = 0;
        if (!operand(&left, &a))
            return false;
        out->kind = Node::Compare;
        Leaf &leaf = out->leaf;
        bool notBetween = false;
        // A NOT after the operand is taken only as part of NOT BETWEEN. It is stored as the leaf's
        // negate flag, not as a Not node, so notSafe() does not refuse it on a column with NULLs.
        if (keyword("NOT")) {
            ++pos_;
            if (!keyword("BETWEEN"))
                return false;
            notBetween = true;
        }
        if (keyword("BETWEEN")) {
            ++pos_;
            double lo = 0, hi = 0;
            const Criterion *c1 = nullptr, *c2 = nullptr;
            // The left side must be a column and both bounds numbers. The AND is consumed here,
            // before chain() can see it, so "a BETWEEN 1 AND 3 AND b = 2" becomes And(a in [1, 3],
            // b = 2). Reversed bounds are kept as they are and form an empty range.
            if (!left || !operand(&c1, &lo) || c1 || !keyword("AND"))
                return false;
            ++pos_;
            if (!operand(&c2, &hi) || c2)
                return false;
            leaf.column = left;
            leaf.lo = lo;
            leaf.hi = hi;
            leaf.negate = notBetween;
            return true;
        }
        if (peek().kind != Token::Op)
            return false;
        QString op = peek().text;
        ++pos_;
        if (!operand(&right, &b))
            return false;
        // Exactly one side must be a column, since a leaf can hold only one column and constant
        // bounds.
        if (bool(left) == bool(right))
            return false; // column against column, or two numbers
        if (!left) {
            // "2 = col": the column on the left, the operator mirrored.
            std::swap(a, b);
            // "2 < col" becomes "col > 2", so the code below needs to handle just one layout.
            // Equality and inequality read the same both ways and keep their operator.
            left = right;
            if (op == QLatin1String("<"))
                op = QStringLiteral(">");
            else if (op == QLatin1String(">"))
                op = QStringLiteral("<");
            else if (op == QLatin1String("<="))
                op = QStringLiteral(">=");
            else if (op == QLatin1String(">="))
                op = QStringLiteral("<=");
        }
        leaf.column = left;
        // Bounds are whole numbers, so a strict bound is the next whole number.
        if (op == QLatin1String("=") || op == QLatin1String("==")) {
            leaf.lo = leaf.hi = b;
        } else if (op == QLatin1String("<>") || op == QLatin1String("!=")) {
            leaf.lo = leaf.hi = b;
            leaf.negate = true;
        } else if (op == QLatin1String("<")) {
            // A Real column can hold fractions: "x < 5" must keep 4.5, so the bound is the largest
            // double below 5. On a whole-number column the bound is simply 4.
            if (left->type == Criterion::Type::Real)
                leaf.hi = std::nextafter(b, -INFINITY);
            else
                leaf.hi = b - 1;
        } else if (op == QLatin1String("<=")) {
            leaf.hi = b;
        } else if (op == QLatin1String(">")) {
            // The same on the lower side: "x > 5" must keep 5.5 in a Real column, which a bound of
            // 6 would lose.
            if (left->type == Criterion::Type::Real)
                leaf.lo = std::nextafter(b, INFINITY);
            else
                leaf.lo = b + 1;
        } else if (op == QLatin1String(">=")) {
            leaf.lo = b;
        } else {
            return false;
        }
        return true;
    }

    const QVector<Token> &t_;
    Resolver resolve_;
    int pos_ = 0;
};

// NOT is taken only over columns without NULLs, where SQL's three-valued
// logic and plain logic agree (without NOT a NULL comparison may count as
// false: AND and OR never turn a false into a true).
bool notSafe(const Node &n, bool underNot)
{
    // True means the tree can be taken. For a NULL, SQL gives NULL for both "x = 1" and "NOT x =
    // 1" and selects the row in neither case, whereas flipping a 0 in the mask would select it.
    if (n.kind == Node::Compare)
        return !underNot || !n.leaf.column->hasNull;
    // Once below a NOT the flag stays set, so a second NOT does not lift the demand for columns
    // without NULLs.
    for (const Node &k : n.kids)
        if (!notSafe(k, underNot || n.kind == Node::Not))
            return false;
    return true;
}

// The mask and the spare buffers have this length, so evaluate() must not be given a larger count.
constexpr int chunkRows = 4096;

template<typename T>
void compareWhole(const T *v, int count, const Leaf &leaf, std::uint8_t *out)
{
    // Bounds clamped to the type's range; an empty range matches nothing.
    const double lo = std::max(leaf.lo, -40000.0), hi = std::min(leaf.hi, 40000.0);
    const int l = int(std::ceil(lo)), h = int(std::floor(hi));
    // The range test gives 0 or 1 and the flip reverses it: for "<> 2" a stored 2 gives 1 ^ 1 = 0
    // and a stored 3 gives 0 ^ 1 = 1.
    const std::uint8_t flip = leaf.negate ? 1 : 0;
    for (int i = 0; i < count; ++i)
        out[i] = std::uint8_t((int(v[i]) >= l) & (int(v[i]) <= h)) ^ flip;
}

void compareReal(const double *v, size_t stride, int count, const Leaf &leaf, std::uint8_t *out)
{
    // The stride counts doubles, not bytes, from one row's value to the next.
    const double lo = leaf.lo, hi = leaf.hi;
    // A NaN fails both comparisons and so drops out of a plain range by itself. Negation would
    // turn that failure into a match, hence the extra x == x, which is false only for NaN.
    if (leaf.negate) {
        for (int i = 0; i < count; ++i) {
            const double x = v[size_t(i) * stride];
            out[i] = std::uint8_t((x == x) & !((x >= lo) & (x <= hi)));
        }
    } else {
        for (int i = 0; i < count; ++i) {
            const double x = v[size_t(i) * stride];
            out[i] = std::uint8_t((x >= lo) & (x <= hi));
        }
    }
}

void evaluate(const Node &n, int first, int count, std::uint8_t *out, std::vector<std::vector<std::uint8_t>> &spare,
              int depth)
{
    // Writes one byte of 0 or 1 into out for each of the count rows starting at first. The depth
    // picks the spare buffer, so nested And and Or nodes do not overwrite each other's partial
    // results.
    switch (n.kind) {
    case Node::Compare: {
        const Criterion &c = *n.leaf.column;
        switch (c.type) {
        case Criterion::Type::Int8:
            compareWhole(static_cast<const std::int8_t *>(c.data) + first, count, n.leaf, out);
            break;
        case Criterion::Type::Int16:
            compareWhole(static_cast<const std::int16_t *>(c.data) + first, count, n.leaf, out);
            break;
        default:
            // Unusable columns were already refused in operand(), so what arrives here is read as
            // doubles. The start is first times the stride, as neighbouring rows need not be
            // adjacent.
            compareReal(static_cast<const double *>(c.data) + size_t(first) * size_t(c.stride), size_t(c.stride), count,
                        n.leaf, out);
        }
        return;
    }
    case Node::Not:
        evaluate(n.kids[0], first, count, out, spare, depth + 1);
        // Flipping the lowest bit works because the masks hold nothing but 0 and 1.
        for (int i = 0; i < count; ++i)
            out[i] ^= 1;
        return;
    case Node::And:
    case Node::Or: {
        if (spare.size() <= size_t(depth))
            spare.resize(size_t(depth) + 1, std::vector<std::uint8_t>(chunkRows));
        // The first kid writes straight into out; each later one goes into this depth's buffer and
        // is then merged. The kids run at depth + 1, so they leave that buffer alone.
        evaluate(n.kids[0], first, count, out, spare, depth + 1);
        for (size_t k = 1; k < n.kids.size(); ++k) {
            std::uint8_t *tmp = spare[size_t(depth)].data();
            evaluate(n.kids[k], first, count, tmp, spare, depth + 1);
            if (n.kind == Node::And)
                for (int i = 0; i < count; ++i)
                    out[i] &= tmp[i];
            else
                for (int i = 0; i < count; ++i)
                    out[i] |= tmp[i];
        }
        return;
    }
    }
}

int depthOf(const Node &n)
{
    // A single comparison has depth 1, and "a = 1 AND NOT b = 2" has depth 3. select() sizes the
    // spare buffers with it, so evaluate() need not grow them while running.
    int d = 0;
    for (const Node &k : n.kids)
        d = std::max(d, depthOf(k));
    return d + 1;
}

} // namespace

Selection selectAll(const SurveyStore &store)
{
    Selection s;
    // Positions run from 0 upwards, which keeps the ascending order that intersect() and unite()
    // need.
    s.rows.resize(size_t(store.count()));
    for (int i = 0; i < store.count(); ++i)
        s.rows[size_t(i)] = std::uint32_t(i);
    return s;
}

std::optional<Selection> select(const SurveyStore &store, const QString &clause)
{
    // The trimmed text is what gets parsed, but the length rule below counts the clause as passed
    // in, spaces included. "WHERE a=1" has 9 characters and therefore selects all rows, while
    // "a=1" without the keyword is still parsed.
    QString text = clause.trimmed();
    // The character after WHERE must not continue a name, so a column whose name merely starts
    // with those letters is not cut apart.
    const bool where = text.startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive) &&
                       (text.size() == 5 || !(text[5].isLetterOrNumber() || text[5] == QLatin1Char('_')));
    // The statements leave out a clause of 10 characters or fewer.
    if (text.isEmpty() || (where && clause.size() <= 10))
        return selectAll(store);
    if (where)
        text = text.mid(5);

    QVector<Token> tokens;
    if (!tokenize(text, &tokens))
        return std::nullopt;
    Node root;
    Parser parser(tokens, [&store](const QString &name) -> const Criterion * {
        // A bldchar column, qualified or unambiguous without its table.
        const QStringList parts = name.split(QLatin1Char('.'));
        if (parts.size() == 2 && parts[0].compare(QLatin1String("bldchar"), Qt::CaseInsensitive) == 0)
            return store.criterion(parts[1]);
        // A bare name that also occurs in a joined table could mean either column, so it is not
        // resolved and the clause is not taken.
        if (parts.size() == 1 && !store.inJoinedTables(parts[0]))
            return store.criterion(parts[0]);
        return nullptr;
    });
    if (!parser.parse(&root) || !notSafe(root, false))
        return std::nullopt;

    const int n = store.count();
    // Rounded up so that a partial last chunk counts: 10000 rows give 3 chunks, the last with 1808
    // rows. No rows give 0 chunks, and the single task then finds nothing to do.
    const int chunks = (n + chunkRows - 1) / chunkRows;
    // Tasks of whole chunks; each keeps its own positions, joined in order.
    const int depth = depthOf(root);
    const int tasks = std::max(1, std::min(chunks, 64));
    std::vector<std::vector<std::uint32_t>> parts(static_cast<size_t>(tasks));
    const int threads = threadsFor(double(n) * double(tokens.size()) * 0.5, tasks);
    runTasks(tasks, threads, [&](int t) {
        // One task's end is the next one's start, so no chunk is skipped or done twice: with 100
        // chunks and 64 tasks, task 0 takes chunk 0 and task 1 takes chunks 1 and 2. The product
        // is formed in 64 bits so that it cannot overflow an int.
        const int c0 = int(qint64(chunks) * t / tasks), c1 = int(qint64(chunks) * (t + 1) / tasks);
        // The buffers belong to the task and its results go into its own entry of parts, so tasks
        // share only data they read and need no lock.
        std::vector<std::vector<std::uint8_t>> spare(static_cast<size_t>(depth), std::vector<std::uint8_t>(chunkRows));
        std::vector<std::uint8_t> mask(chunkRows);
        auto &out = parts[size_t(t)];
        for (int c = c0; c < c1; ++c) {
            const int first = c * chunkRows;
            const int count = std::min(chunkRows, n - first);
            evaluate(root, first, count, mask.data(), spare, 0);
            for (int i = 0; i < count; ++i)
                if (mask[size_t(i)])
                    out.push_back(std::uint32_t(first + i));
        }
    });
    Selection s;
    size_t total = 0;
    for (const auto &p : parts)
        total += p.size();
    s.rows.reserve(total);
    // Joining by task number, not by finishing order, keeps the rows ascending however the threads
    // ran.
    for (const auto &p : parts)
        s.rows.insert(s.rows.end(), p.begin(), p.end());
    return s;
}

bool isPlainCondition(const QString &condition, const std::function<bool(const QString &name)> &known)
{
    QVector<Token> tokens;
    // An empty or blank condition leaves only the End token and is refused here. A leading WHERE
    // is not stripped as in select(), so a condition that starts with it is refused too.
    if (!tokenize(condition, &tokens) || tokens.size() < 2)
        return false;
    // Every known name stands for a column of whole numbers without NULLs:
    // only the form of the condition is judged here.
    static const Criterion column{QString(), Criterion::Type::Int16, false, nullptr, 1};
    Node root;
    // The shared column serves only to let the parse succeed; the tree is thrown away and never
    // evaluated. notSafe() is not asked either, so a condition accepted here can still be turned
    // down by select() when it puts NOT over a column with NULLs.
    Parser parser(tokens, [&](const QString &name) { return known(name) ? &column : nullptr; });
    return parser.parse(&root);
}

Selection intersect(const Selection &a, const Selection &b)
{
    Selection s;
    // Both inputs must be in ascending order, as select() and selectAll() return them; the result
    // is ascending as well. {1, 3, 5} and {3, 4, 5} give {3, 5}.
    std::set_intersection(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), std::back_inserter(s.rows));
    return s;
}

Selection unite(const Selection &a, const Selection &b)
{
    Selection s;
    // Needs the same ascending inputs as intersect(). A row present in both is kept once: {1, 3}
    // and {3, 4} give {1, 3, 4}.
    std::set_union(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(), std::back_inserter(s.rows));
    return s;
}

} // namespace veska
