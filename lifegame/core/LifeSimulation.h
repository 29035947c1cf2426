#pragma once
// The Life engine: a board of coloured cells, the survival and birth rule
// sets, single-cell edits and the generation step with its counters.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RowStep;

// What CLifeSimulation::SetCell does to a cell.
enum class CellEdit : std::int32_t { Live = 0, Toggle = 1, Dead = 2 };

// A board: (width + 2) x (height + 2) bytes, row by row, one byte a cell.
// 0 is a dead cell, 1 to 4 a live cell of that colour. Handles share their
// storage: copying a handle never copies the bytes, a write through one
// handle is seen through all of them, and the storage goes with its last
// handle. A default-constructed handle is empty.
class LSArray_t {
public:
    LSArray_t() = default;
    // A new storage of size bytes, all zero.
    explicit LSArray_t(std::size_t size);

    // Gives this handle a storage of size bytes: the first bytes keep their
    // values, new ones are zero. Other handles keep the old storage. The
    // same size again changes nothing.
    void SetLength(std::size_t size);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint8_t* data() const { return bytes_.get(); }
    std::uint8_t& operator[](std::size_t index) const { return bytes_[index]; }

    // Whether two handles share one storage.
    bool SharesWith(const LSArray_t& other) const { return bytes_ == other.bytes_; }

private:
    std::shared_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

class CLifeSimulation {
public:
    // Sizes both boards and resets. The random colours come from the
    // program's generator as it is seeded (platform/Random.h).
    CLifeSimulation(std::int32_t width, std::int32_t height);
    ~CLifeSimulation();

    CLifeSimulation(const CLifeSimulation&) = delete;
    CLifeSimulation& operator=(const CLifeSimulation&) = delete;

    // Advances the board by one generation under the current rules.
    void NextGeneration();
    // All cells dead, the counters 0, the rules back to 23/3.
    void Reset();

    // A handle on the current board. A step exchanges the two storages, so
    // callers fetch the board anew after every step.
    LSArray_t GetBoard() const { return Cells; }
    std::int32_t GetWidth() const { return BoardWidth; }
    std::int32_t GetHeight() const { return BoardHeight; }
    std::int32_t GetGeneration() const { return Generation; }
    std::int32_t GetDeaths() const { return Deaths; }
    std::int32_t GetBirths() const { return Births; }
    // Sets the three counters, as when a board is brought back from the
    // history.
    void SetCounters(std::int32_t generation, std::int32_t births, std::int32_t deaths);

    // A rule is read as the digits 0 to 8 from the start of the text, at
    // most eight characters, up to the first other character.
    void SetSurviveRule(const std::string& text);
    void SetBirthRule(const std::string& text);
    std::string GetSurviveRule() const;
    std::string GetBirthRule() const;

    // Whether the step takes the board as a torus: the neighbours of an edge
    // cell come from the opposite edge, corners included. Off at start.
    void SetWrapEdges(bool on);
    bool WrapEdges() const { return wrapEdges_; }

    std::int32_t CellIndex(std::int32_t column, std::int32_t row) const { return column + row * (BoardWidth + 2); }

    // The value of one cell, border included: 0 dead, 1 to 4 its colour. A
    // cell whose index falls outside the board reads as dead.
    std::uint8_t CellAt(std::int32_t column, std::int32_t row) const;

    // Live: live with a new random colour; Toggle: a dead cell live with a
    // random colour, a live one dead; Dead: dead; a value outside the three:
    // nothing. A cell whose index falls outside the board is left alone.
    void SetCell(std::int32_t column, std::int32_t row, CellEdit mode);

private:
    // Lets a test start the counters just below their wrap, which no run of
    // the step reaches in reasonable time.
    friend struct CLifeSimulationTestAccess;

    // The index of a cell in the board's storage; none when it falls outside.
    std::optional<std::size_t> IndexOnBoard(std::int32_t column, std::int32_t row) const;
    static void ParseRule(const std::string& text, std::int32_t (&rule)[9], std::int32_t& last);
    static std::string FormatRule(const std::int32_t (&rule)[9], std::int32_t last);
    void RebuildRuleTable();
    // The step cell by cell, for boards the row step does not take.
    void PlainStep(std::int32_t& births, std::int32_t& deaths) const;
    void PlainStepWrapped(std::int32_t& births, std::int32_t& deaths) const;

    LSArray_t Cells;
    LSArray_t NextCells;
    std::int32_t BoardWidth = 0;
    std::int32_t BoardHeight = 0;
    std::int32_t Generation = 0;
    std::int32_t Deaths = 0;
    std::int32_t Births = 0;
    std::int32_t SurviveRule[9] = {};
    std::int32_t BirthRule[9] = {};
    std::int32_t SurviveRuleLast = -1;
    std::int32_t BirthRuleLast = -1;
    bool wrapEdges_ = false;

    // The two rule sets as a lookup by (alive, count), rebuilt whenever a
    // set changes, so that the step does not search the slots per cell.
    bool lives_[2][9] = {};

    // The fast step for boards up to 64 columns wide (RowStep.h); empty
    // for wider boards.
    std::unique_ptr<RowStep> rowStep_;
};
