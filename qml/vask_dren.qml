import QtQuick 2.15
import QtQuick.Controls 2.15

// The program's page stack, driven by the router's signals. The real pages are installed by the
// front end; until a page file exists, a placeholder shows the page's name.
Item {
    id: root
    objectName: "root"
    width: 540
    height: 960

    // Whether the page on top covers the whole screen; the real pages decide, tests set it.
    property bool currentPageFullHeight: false

    // Each load runs the pages' start-up again: the log shows how often that happened. As the front
    // end's splash page does, the start-up then opens the first page: the sign-in page when nobody is
    // signed in, the main page otherwise.
    Component.onCompleted: {
        console.info("Main page loaded")
        if (typeof loginModel !== "undefined" && loginModel !== null)
            loginModel.trySkipLogin()
    }

    function isCurrentPageFullHeight() {
        return root.currentPageFullHeight
    }

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.fill: parent
    }

    Component {
        id: placeholderPage
        Rectangle {
            property string pageName: ""
            property var pageArguments: ({})
            objectName: "page_" + pageName
            color: "white"
            Text {
                anchors.centerIn: parent
                text: parent.pageName
                font.pixelSize: 32
            }
        }
    }

    function pushPage(name, pageArguments) {
        pageStack.push(placeholderPage, { "pageName": name, "pageArguments": pageArguments || {} })
    }

    // Pops the named page and everything above it; a name not on the stack pops the top page.
    function popPage(name) {
        var index = -1
        for (var i = pageStack.depth - 1; i >= 0; --i) {
            var page = pageStack.get(i, StackView.DontLoad)
            if (page && page.pageName === name) {
                index = i
                break
            }
        }
        if (index > 0)
            pageStack.pop(pageStack.get(index - 1, StackView.DontLoad))
        else if (index === 0)
            pageStack.clear()
        else if (pageStack.depth > 0)
            pageStack.pop()
    }

    Connections {
        target: typeof globalRouter !== "undefined" ? globalRouter : null
        function onClear() { pageStack.clear() }
        function onPush(screen) { root.pushPage(screen) }
        function onPop(screen) { root.popPage(screen) }
        function onPushActivitiesList(activityTypeId, pageNumber) {
            root.pushPage("activitiesList", { "activityTypeId": activityTypeId, "pageNumber": pageNumber })
        }
        function onPushEvent(eventName, createdDateTime) {
            root.pushPage("activityEventPage", { "eventName": eventName, "createdDateTime": createdDateTime })
        }
    }
}
