import QtQuick

// A value row that shows an action's key combination as its text; the lesson kit fills and
// refreshes it.
ValueRow {}
