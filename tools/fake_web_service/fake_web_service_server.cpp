// Standalone fake web service for benchmarks: serves "/blob/<bytes>" with that many bytes, the
// information of one show at "/getshowinfo", and an empty JSON object elsewhere. Prints its base
// address, then runs until killed.
#include "fake_web_service.h"

#include <QCoreApplication>

#include <iostream>
#include <map>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    fake::WebService service;
    std::mutex bodiesMutex;
    std::map<std::size_t, std::shared_ptr<const std::string>> bodies;
    service.SetHandler([&](const fake::Request& request) {
        const std::string prefix = "/blob/";
        if (request.path == "/getshowinfo")
            return fake::Response::Text(200, R"({"show_info":{"customer_name":"Bench","show_name":"Load",)"
                                             R"("license_id":"B1","license_type":"Quenta"}})");
        if (request.path.rfind(prefix, 0) != 0)
            return fake::Response::Text(200, "{}");
        const std::size_t size = std::stoull(request.path.substr(prefix.size()));
        std::lock_guard lock(bodiesMutex);
        auto& body = bodies[size];
        if (!body)
            body = std::make_shared<const std::string>(size, 'x');
        fake::Response response;
        response.body = body;
        return response;
    });
    std::cout << service.BaseUrl() << std::endl;
    return app.exec();
}
