import QtQuick

// Same relief as BasicBevel.
BasicBevel {
}
